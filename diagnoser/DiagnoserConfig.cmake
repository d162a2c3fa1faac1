# find_package(Diagnoser) for hosts: defines the imported target Diagnoser::Diagnoser, the shared
# library libDiagnoser.so with the include directory of "diagnoser/Diagnoser.h".
include("${CMAKE_CURRENT_LIST_DIR}/DiagnoserTargets.cmake")
