# Makes the data builder's sources of the game: the built-in sources (with the packages' assets,
# <build>/BuiltinSources) with the game's scenes, lists and prefabs laid over them.
#   cmake -DBUILTIN=<build>/BuiltinSources -DGAME=<Content/Game> -DOUT=<sources folder> -P ComposeGame.cmake
# mainData keeps the built-in managers, lists the three scenes in the build settings and opens "Game.dll"; its
# scene is Scenes/Overworld.json's (build index 0). Scenes/DungeonRun.json becomes "level0" (index 1) and
# Scenes/ForceReloadScene.json "level1" (index 2). The hub's "assets" join sharedassets0, the run's make
# sharedassets1; Lists/ and Prefabs/
# are copied for the text assets and prefab instances that name them.
cmake_minimum_required(VERSION 3.19)
foreach(variable BUILTIN GAME OUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "ComposeGame.cmake needs -D${variable}=...")
  endif()
endforeach()

file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
file(GLOB builtin_files ${BUILTIN}/*.json ${BUILTIN}/*.shader ${BUILTIN}/*.png ${BUILTIN}/*.txt)
file(COPY ${builtin_files} DESTINATION ${OUT})
file(COPY ${GAME}/Lists ${GAME}/Prefabs DESTINATION ${OUT})

# Appends every element of the array at key of json_in to the array "objects" of the variable out.
function(game_append out json_in key)
  set(target "${${out}}")
  string(JSON count ERROR_VARIABLE missing LENGTH "${json_in}" ${key})
  if(missing)
    return()
  endif()
  string(JSON at LENGTH "${target}" objects)
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      string(JSON element GET "${json_in}" ${key} ${i})
      string(JSON target SET "${target}" objects ${at} "${element}")
      math(EXPR at "${at} + 1")
    endforeach()
  endif()
  set(${out} "${target}" PARENT_SCOPE)
endfunction()

file(READ ${GAME}/Scenes/Overworld.json overworld)
file(READ ${GAME}/Scenes/DungeonRun.json run)
file(READ ${GAME}/Scenes/ForceReloadScene.json hop)

# mainData: the managers up to the built-in scene, then the hub.
file(READ ${OUT}/mainData.json main)
string(JSON count LENGTH "${main}" objects)
math(EXPR last "${count} - 1")
set(kept "{\"objects\": []}")
set(at 0)
foreach(i RANGE ${last})
  string(JSON object GET "${main}" objects ${i})
  string(JSON class GET "${object}" class)
  if(class STREQUAL "GameObject")
    break()
  endif()
  if(class STREQUAL "BuildSettings")
    string(JSON object SET "${object}" fields levels
           "[\"Assets/Scenes/Overworld.scene\", \"Assets/Scenes/DungeonRun.scene\", \"Assets/Scenes/ForceReloadScene.scene\"]")
  elseif(class STREQUAL "TransilManager")
    string(JSON object SET "${object}" fields m_AssemblyNames "[\"VexilEngine.dll\", \"Packages.dll\", \"Game.dll\"]")
  endif()
  string(JSON kept SET "${kept}" objects ${at} "${object}")
  math(EXPR at "${at} + 1")
endforeach()
game_append(kept "${overworld}" objects)
string(JSON objects GET "${kept}" objects)
string(JSON main SET "${main}" objects "${objects}")
file(WRITE ${OUT}/mainData.json "${main}")

# sharedassets0: its own assets, then the hub's. The run's assets are its own file, sharedassets1 (a level
# started first by --level opens its own shared assets only).
file(READ ${OUT}/sharedassets0.json shared)
game_append(shared "${overworld}" assets)
file(WRITE ${OUT}/sharedassets0.json "${shared}")
set(shared "{\"output\": \"sharedassets1.assets\", \"objects\": []}")
game_append(shared "${run}" assets)
file(WRITE ${OUT}/sharedassets1.json "${shared}")

# The other two scenes.
foreach(pair IN ITEMS "run;level0" "hop;level1")
  list(GET pair 0 scene)
  list(GET pair 1 output)
  set(level "{\"output\": \"${output}\", \"objects\": []}")
  game_append(level "${${scene}}" objects)
  file(WRITE ${OUT}/${output}.json "${level}")
endforeach()
