# cmake -DSOURCE_DIR=<src> -P check_includes.cmake
# Fails, naming every offending line, when a folder of src includes a header
# from a folder above it.
#
#   app ─► ui ─► controllers ─► store, device, reports, update ─► platform
#   cli, sim ─► controllers / store, device, reports, update ─► platform

cmake_minimum_required(VERSION 3.25)

set(forbidden_platform store device reports update controllers ui app cli sim)
set(forbidden_store device reports update controllers ui app cli sim)
set(forbidden_device reports update controllers ui app cli sim)
set(forbidden_reports device update controllers ui app cli sim)
set(forbidden_update controllers ui app cli sim)
set(forbidden_controllers ui app cli sim)
set(forbidden_ui app cli sim)
set(forbidden_cli ui app)
set(forbidden_sim controllers ui app cli)
set(forbidden_app cli sim)

set(faults "")
foreach(folder platform store device reports update controllers ui cli sim app)
    file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
    foreach(file ${files})
        file(STRINGS ${file} includes REGEX "^#include \"[a-z]+/")
        foreach(line ${includes})
            string(REGEX REPLACE "^#include \"([a-z]+)/.*" "\\1" target "${line}")
            if(target IN_LIST forbidden_${folder})
                file(RELATIVE_PATH name ${SOURCE_DIR} ${file})
                string(APPEND faults "  ${name}: ${line}\n")
            endif()
        endforeach()
    endforeach()
endforeach()

if(faults)
    message(FATAL_ERROR "Includes that run upward:\n${faults}")
endif()
message(STATUS "Every include runs downward.")
