# The organisation's built-in constants. Each may be overridden at configure
# time (cmake -DDIAGNOSER_ORG_SID_FRAGMENT_A=... ); tests and tools rely on the defaults.
set(DIAGNOSER_ORG_SID_FRAGMENT_A "-21-3623811015-3361044348-30300820-" CACHE STRING "OrgSidFragmentA")
set(DIAGNOSER_ORG_SID_FRAGMENT_B "-21-1004336348-1177238915-682003330-" CACHE STRING "OrgSidFragmentB")
set(DIAGNOSER_DEFAULT_DOMAIN_NAME "CORP" CACHE STRING "DefaultDomainName")
set(DIAGNOSER_DEFAULT_REQUEST_DOMAIN "CORP" CACHE STRING "DefaultRequestDomain")
set(DIAGNOSER_DATA_NAMESPACE_URI "http://lark.example.com/data" CACHE STRING "DataNamespaceUri")
set(DIAGNOSER_SCHEMA_NAMESPACE_URI "http://lark.example.com/schema" CACHE STRING "SchemaNamespaceUri")
set(DIAGNOSER_SERVICE_NAMESPACE_URI "http://lark.example.com/service" CACHE STRING "ServiceNamespaceUri")
set(DIAGNOSER_DEFAULT_EXPIRATION_ENDPOINT "http://localhost/LARK/Skiff/Services"
    CACHE STRING "DefaultExpirationEndpoint")
set(DIAGNOSER_DEFAULT_BINDING_ENDPOINT
    "http://localhost:9080/ns.server.module.testWeb/sca/CommonLarkExport1"
    CACHE STRING "DefaultBindingEndpoint")
set(DIAGNOSER_DEFAULT_OPERATION_ENDPOINT
    "http://localhost:9999/ns.server.module.testWeb/sca/CommonLarkExport1"
    CACHE STRING "DefaultOperationEndpoint")

set(DIAGNOSER_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
# Each layer's constants in a header of its own: the web-service client's, then the component's.
foreach(header ws/ServiceConstants.h diagnoser/OrgConstants.h)
  configure_file(${PROJECT_SOURCE_DIR}/${header}.in ${DIAGNOSER_GENERATED_DIR}/${header} @ONLY)
endforeach()
