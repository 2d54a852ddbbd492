# The CMake package of vexilpad-cli, for firmware builds: find_package(Vexilpad)
# gives the imported program Vexilpad::cli and vexilpad_add_charset(). An
# installation has it in lib/cmake/Vexilpad; a build folder has the same files
# beside its vexilpad-cli, so a build tree serves as well, also through the PATH.
include(CMakePackageConfigHelpers)

set(vexil_package_files
    ${PROJECT_SOURCE_DIR}/cmake/package/VexilpadConfig.cmake
    ${PROJECT_SOURCE_DIR}/cmake/package/VexilpadAddCharset.cmake
    ${PROJECT_SOURCE_DIR}/cmake/package/VexilpadExport.cmake)
get_target_property(vexil_cli_build_dir vexilpad-cli BINARY_DIR)
if(CMAKE_RUNTIME_OUTPUT_DIRECTORY)
    set(vexil_cli_build_dir ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
endif()

set_target_properties(vexilpad-cli PROPERTIES EXPORT_NAME cli)
# An executable runs on the build machine, whatever the consumer builds for.
write_basic_package_version_file(${vexil_cli_build_dir}/VexilpadConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion ARCH_INDEPENDENT)
export(TARGETS vexilpad-cli NAMESPACE Vexilpad::
    FILE ${vexil_cli_build_dir}/VexilpadTargets.cmake)
foreach(file ${vexil_package_files})
    configure_file(${file} ${vexil_cli_build_dir} COPYONLY)
endforeach()

# lib/cmake rather than the multiarch folder: the package holds no library,
# and a consumer of any architecture runs the same program.
install(EXPORT VexilpadTargets NAMESPACE Vexilpad:: COMPONENT cli
    DESTINATION lib/cmake/Vexilpad)
install(FILES ${vexil_package_files} ${vexil_cli_build_dir}/VexilpadConfigVersion.cmake
    COMPONENT cli DESTINATION lib/cmake/Vexilpad)
