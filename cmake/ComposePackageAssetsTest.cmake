# Composes two small packages (one with a generated object) over a small built-in folder with
# ComposePackageAssets.cmake and fails unless each package's objects, files, paths and resources arrived in order.
#   cmake -DWORK=<scratch folder> -P ComposePackageAssetsTest.cmake
cmake_minimum_required(VERSION 3.19)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/Builtin ${WORK}/Packages/Beta/Prefabs ${WORK}/Packages/Alpha ${WORK}/Packages/Gamma
     ${WORK}/Generated/Alpha)
file(WRITE ${WORK}/Builtin/sharedassets0.json [=[{"output": "sharedassets0.assets", "objects": [{"class": "Shader", "name": "Own"}]}]=])
file(WRITE ${WORK}/Builtin/mainData.json [=[{"output": "mainData", "objects": [{"class": "ResourceManager", "fields": {}}]}]=])
file(WRITE ${WORK}/Builtin/README.md "not copied")
file(WRITE ${WORK}/Packages/Alpha/BuiltinAssets.json [=[{"assets": [
  {"class": "Shader", "name": "A", "fields": {"m_Script": {"fromFile": "A.shader"}, "size": {"fromGenerated": "Gen.json", "path": "fields/info/size"}}}],
  "generated": [{"file": "Gen.json", "fields": {"shader": {"ref": "A"}}}],
  "resources": [{"first": "a", "second": {"ref": "A", "file": "sharedassets0.assets"}}]}]=])
file(WRITE ${WORK}/Packages/Alpha/A.shader "shader A")
file(WRITE ${WORK}/Packages/Alpha/README.md "not copied")
file(WRITE ${WORK}/Generated/Alpha/Gen.json [=[{"class": "TransilBehaviour", "name": "Gen", "fields": {"info": {"size": 256}}}]=])
file(WRITE ${WORK}/Packages/Beta/BuiltinAssets.json [=[{"assets": [{"prefab": "Prefabs/B.json"}],
  "resources": [{"first": "b", "second": {"ref": "B", "file": "sharedassets0.assets"}}]}]=])
file(WRITE ${WORK}/Packages/Beta/Prefabs/B.json [=[{"gameObject": "B", "children": [{"prefab": "Prefabs/C.json"}]}]=])
file(WRITE ${WORK}/Packages/Gamma/Scene.json "{}")  # no BuiltinAssets.json: not a part of the built-in data

execute_process(COMMAND ${CMAKE_COMMAND} -DBUILTIN=${WORK}/Builtin -DPACKAGES=${WORK}/Packages
                        -DGENERATED=${WORK}/Generated -DOUT=${WORK}/Out -P ${CMAKE_CURRENT_LIST_DIR}/ComposePackageAssets.cmake
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the compose step failed: ${result}")
endif()
function(expect what actual expected)
  if(NOT "${actual}" STREQUAL "${expected}")
    message(FATAL_ERROR "${what}: '${actual}', expected '${expected}'")
  endif()
endfunction()
file(READ ${WORK}/Out/sharedassets0.json shared)
string(JSON count LENGTH "${shared}" objects)
expect("objects" ${count} 4)
string(JSON value GET "${shared}" objects 0 name)
expect("the built-in object first" "${value}" "Own")
string(JSON value GET "${shared}" objects 1 fields m_Script fromFile)
expect("a package's file path" "${value}" "Packages/Alpha/A.shader")
string(JSON value GET "${shared}" objects 1 fields size)
expect("a generated value" "${value}" "256")
string(JSON value GET "${shared}" objects 2 fields shader ref)
expect("a generated object's set field" "${value}" "A")
string(JSON value GET "${shared}" objects 2 fields info size)
expect("a generated object's own field" "${value}" "256")
string(JSON value GET "${shared}" objects 3 prefab)
expect("the second package's prefab" "${value}" "Packages/Beta/Prefabs/B.json")
file(READ ${WORK}/Out/Packages/Beta/Prefabs/B.json prefab)
string(JSON value GET "${prefab}" children 0 prefab)
expect("a prefab's own prefab path" "${value}" "Packages/Beta/Prefabs/C.json")
file(READ ${WORK}/Out/mainData.json main)
string(JSON value GET "${main}" objects 0 fields m_Container 0 first)
expect("the first resource" "${value}" "a")
string(JSON value GET "${main}" objects 0 fields m_Container 1 first)
expect("the second resource" "${value}" "b")
foreach(present Packages/Alpha/A.shader Packages/Alpha/Gen.json)
  if(NOT EXISTS ${WORK}/Out/${present})
    message(FATAL_ERROR "${present} was not copied")
  endif()
endforeach()
foreach(absent README.md Packages/Alpha/README.md Packages/Alpha/BuiltinAssets.json Packages/Gamma)
  if(EXISTS ${WORK}/Out/${absent})
    message(FATAL_ERROR "${absent} was copied")
  endif()
endforeach()

# A package naming a generated file the build did not make fails the step.
file(WRITE ${WORK}/Packages/Gamma/BuiltinAssets.json [=[{"generated": [{"file": "Missing.json"}]}]=])
execute_process(COMMAND ${CMAKE_COMMAND} -DBUILTIN=${WORK}/Builtin -DPACKAGES=${WORK}/Packages
                        -DGENERATED=${WORK}/Generated -DOUT=${WORK}/Out -P ${CMAKE_CURRENT_LIST_DIR}/ComposePackageAssets.cmake
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(result EQUAL 0 OR NOT errors MATCHES "Missing.json")
  message(FATAL_ERROR "a missing generated file was not refused: ${errors}")
endif()
