# `cpack -G DEB` in the build tree: diagnoser_<version>_amd64.deb from the install rules (the
# library, its header and CMake package, the tools and the service contract), depending on the
# Debian packages of the shared libraries they link (found by dpkg-shlibdeps from dpkg-dev).
set(CPACK_PACKAGE_NAME diagnoser)
set(CPACK_PACKAGE_VENDOR "Diagnoser developers")
set(CPACK_PACKAGE_CONTACT "Diagnoser developers <diagnoser@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "VPN client's diagnostic component: remaining days of VPN access")
set(CPACK_PACKAGE_DESCRIPTION
    "libDiagnoser.so checks the logged-on user's account and asks the organisation's SOAP \
service how many days of VPN access remain. With its host header and CMake package, the \
reference host `diagnoser`, the reference service `expiration-service` and the service's WSDL.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
