# Every external dependency comes from a Debian package and is found here once,
# so each subsystem only links the imported targets it needs.
find_package(PkgConfig REQUIRED)
pkg_check_modules(GSOAP REQUIRED IMPORTED_TARGET gsoapssl++)
find_program(SOAPCPP2 soapcpp2 REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(Poco REQUIRED COMPONENTS Foundation)
find_package(Boost REQUIRED)
find_package(Threads REQUIRED)
if(DIAGNOSER_TESTS)
  find_package(GTest REQUIRED)
endif()
if(DIAGNOSER_BENCH)
  find_package(benchmark REQUIRED)
  # The peers the model is measured against.
  find_package(pugixml REQUIRED)
  find_package(nlohmann_json REQUIRED)
endif()
