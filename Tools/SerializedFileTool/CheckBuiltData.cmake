# Every serialized file the build writes, checked by the file tool's "check" (StoredTreeCheck.h): each object walked
# by the file's own type tree, and each object of an engine class compared with this build's tree and read. The
# files: the built-in data (Vexil.app/Data), the game's bundle, and every bundle of the scene and library tests.
#   cmake -DTOOL=<SerializedFileTool> -DBUILD=<build folder> -P CheckBuiltData.cmake
set(folders ${BUILD}/Vexil.app/Data ${BUILD}/Game/Bundle/Data)
file(GLOB bundles LIST_DIRECTORIES true ${BUILD}/SceneTests/*/Bundle/Data ${BUILD}/Tests/*/Bundle/Data)
list(APPEND folders ${bundles})
# A folder the build makes that is missing means its data is not built: nothing to check is a failure, not a pass.
foreach(required ${BUILD}/Vexil.app/Data/mainData ${BUILD}/Game/Bundle/Data/mainData
                 ${BUILD}/Tests/SaveFiles/Bundle/Data/mainData)
  if(NOT EXISTS ${required})
    message(FATAL_ERROR "CheckBuiltData: ${required} is not built (build the data first: ninja -C ${BUILD})")
  endif()
endforeach()
list(LENGTH bundles bundle_count)
if(bundle_count LESS 2)
  message(FATAL_ERROR "CheckBuiltData: the scene tests' bundles are not built in ${BUILD}/SceneTests")
endif()
# The serialized files of a data folder (the others there are resource files and lighting data the engine reads
# raw).
set(files)
foreach(folder ${folders})
  file(GLOB found ${folder}/mainData ${folder}/level[0-9]* ${folder}/sharedassets*.assets
       "${folder}/vexil default resources")
  list(APPEND files ${found})
endforeach()
list(SORT files)
execute_process(COMMAND ${TOOL} check ${files} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "CheckBuiltData: built files that do not read back as written (above)")
endif()
