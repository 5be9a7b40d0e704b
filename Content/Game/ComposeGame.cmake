# Makes the data builder's sources of the game: the built-in sources (with the packages' assets,
# <build>/BuiltinSources) with the game's scenes, lists and prefabs laid over them.
#   cmake -DBUILTIN=<build>/BuiltinSources -DGAME=<Content/Game> -DATLASES=<folder> -DSOUNDS=<folder>
#         -DSAVEFILES=<Content/Packages/SaveFiles/Scene.json> -DOUT=<sources folder> -P ComposeGame.cmake
# mainData keeps the built-in managers, lists the three scenes in the build settings and opens "Game.dll"; its
# scene is Scenes/Overworld.json's (build index 0). Scenes/DungeonRun.json becomes "level0" (index 1) and
# Scenes/ForceReloadScene.json "level1" (index 2). The hub's "assets" join sharedassets0, the run's make
# sharedassets1; Lists/ and Prefabs/
# are copied for the text assets and prefab instances that name them. Each atlas the build drew in ATLASES
# (<name>.png and its sheet <name>.txt, Tools/PlaceholderArt) becomes, in both shared asset files, the texture
# "<name> Texture", the material "<name> Material" (the built-in sprite shader) and the sprite collection
# "<name> Collection" (component "<name> Collection#sk2dSpriteCollectionData"), its sprite ids in the sheet's
# order, one unit a texel, anchored at the lower left, point-sampled; the frames the sheet marks smooth ("f 1",
# drawn scaled up) take a second texture of the same picture, "<name> Smooth Texture", filtered bilinearly, and
# its material "<name> Smooth Material". Each sound the build synthesised in SOUNDS (<clip>.wav or <clip>.ogg,
# Tools/PlaceholderSounds) becomes the audio clip "<clip> Clip" in both shared asset files, and the load
# package's jukebox lists them all. The save-file library's start-up prefab (SAVEFILES, in the scene tests' form)
# joins sharedassets0 (which the resource manager opens whichever level starts), and its resource paths join the built-in ones of the resource manager.
cmake_minimum_required(VERSION 3.19)
foreach(variable BUILTIN GAME ATLASES SOUNDS SAVEFILES OUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "ComposeGame.cmake needs -D${variable}=...")
  endif()
endforeach()

file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
file(GLOB builtin_files ${BUILTIN}/*.json ${BUILTIN}/*.shader ${BUILTIN}/*.png ${BUILTIN}/*.txt)
file(COPY ${builtin_files} DESTINATION ${OUT})
# The packages' built-in files (cmake/ComposePackageAssets.cmake), which their assets name by these paths.
if(IS_DIRECTORY ${BUILTIN}/Packages)
  file(COPY ${BUILTIN}/Packages DESTINATION ${OUT})
endif()
file(COPY ${GAME}/Lists ${GAME}/Prefabs ${GAME}/Shaders DESTINATION ${OUT})

# The text inside the outer brackets of the JSON array text array_text, into out (empty for an empty array).
function(game_array_items out array_text)
  string(FIND "${array_text}" "[" open)
  string(FIND "${array_text}" "]" close REVERSE)
  math(EXPR open "${open} + 1")
  math(EXPR length "${close} - ${open}")
  string(SUBSTRING "${array_text}" ${open} ${length} items)
  string(STRIP "${items}" items)
  set(${out} "${items}" PARENT_SCOPE)
endfunction()

# Appends every element of the array at key of json_in to the array "objects" of the variable out. The arrays are
# joined as text and set once: setting element by element writes the whole document out again for each.
function(game_append out json_in key)
  string(JSON added ERROR_VARIABLE missing GET "${json_in}" ${key})
  if(missing)
    return()
  endif()
  game_array_items(added "${added}")
  if(added STREQUAL "")
    return()
  endif()
  string(JSON objects GET "${${out}}" objects)
  game_array_items(objects "${objects}")
  if(NOT objects STREQUAL "")
    string(PREPEND added "${objects}, ")
  endif()
  string(JSON target SET "${${out}}" objects "[${added}]")
  set(${out} "${target}" PARENT_SCOPE)
endfunction()

# The atlases' assets, as a JSON array in atlas_assets. The atlases of glow_atlases (the board's flashes) draw
# through the game's glow shader (Shaders/Sprites-Glow.shader, "Glow Shader" in both shared asset files), which adds
# their light to what lies under them instead of covering it.
set(glow_atlases Board)
set(atlas_assets "{\"objects\": [{\"class\": \"Shader\", \"name\": \"Glow Shader\",
  \"fields\": {\"m_Name\": \"Sprites-Glow\", \"m_Script\": {\"fromFile\": \"Shaders/Sprites-Glow.shader\"}}}]}")
set(atlas_at 1)
file(GLOB atlas_sheets ${ATLASES}/*.txt)
foreach(sheet IN LISTS atlas_sheets)
  get_filename_component(atlas ${sheet} NAME_WE)
  file(COPY ${ATLASES}/${atlas}.png DESTINATION ${OUT}/Atlases)
  file(STRINGS ${sheet} sheet_lines)
  set(width 0)
  set(height 0)
  set(name "")
  set(definitions "")
  set(count 0)
  set(smooth_count 0)
  set(in_frames OFF)
  set(frame_smooth OFF)
  foreach(line IN LISTS sheet_lines)
    if(line MATCHES "^w ([0-9]+)$")
      set(width ${CMAKE_MATCH_1})
    elseif(line MATCHES "^h ([0-9]+)$")
      set(height ${CMAKE_MATCH_1})
    elseif(line MATCHES "^n (.+)$")
      set(name "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^f 1$")
      set(frame_smooth ON)
    elseif(line MATCHES "^s ([0-9]+) ([0-9]+) ([0-9]+) ([0-9]+)$")
      set(x ${CMAKE_MATCH_1})
      set(y ${CMAKE_MATCH_2})
      set(w ${CMAKE_MATCH_3})
      set(h ${CMAKE_MATCH_4})
    elseif(line STREQUAL "~" AND NOT in_frames)
      set(in_frames ON)
    elseif(line STREQUAL "~")
      # The sheet counts rows from the picture's top, the texture's v from its bottom.
      math(EXPR u0 "${x} * 1000000 / ${width}")
      math(EXPR u1 "(${x} + ${w}) * 1000000 / ${width}")
      math(EXPR v0 "(${height} - ${y} - ${h}) * 1000000 / ${height}")
      math(EXPR v1 "(${height} - ${y}) * 1000000 / ${height}")
      foreach(value u0 u1 v0 v1)
        math(EXPR whole "${${value}} / 1000000")
        math(EXPR part "${${value}} % 1000000 + 1000000")
        string(SUBSTRING "${part}" 1 6 part)
        set(${value} "${whole}.${part}")
      endforeach()
      math(EXPR cx "${w} / 2")
      math(EXPR cy "${h} / 2")
      # A frame drawn to be scaled ("f 1": the dimmer, the flashes, the glows) takes the atlas's smoothly
      # filtered material, the same picture sampled bilinearly.
      set(material "${atlas} Material")
      set(material_id 0)
      if(frame_smooth)
        set(material "${atlas} Smooth Material")
        set(material_id 1)
        math(EXPR smooth_count "${smooth_count} + 1")
      endif()
      set(bounds "[{\"x\": ${cx}, \"y\": ${cy}, \"z\": 0}, {\"x\": ${w}, \"y\": ${h}, \"z\": 0}]")
      set(definition "{\"name\": \"${name}\", \"boundsData\": ${bounds}, \"untrimmedBoundsData\": ${bounds},
        \"texelSize\": {\"x\": 1, \"y\": 1},
        \"positions\": [{\"x\": 0, \"y\": 0, \"z\": 0}, {\"x\": ${w}, \"y\": 0, \"z\": 0},
                        {\"x\": 0, \"y\": ${h}, \"z\": 0}, {\"x\": ${w}, \"y\": ${h}, \"z\": 0}],
        \"uvs\": [{\"x\": ${u0}, \"y\": ${v0}}, {\"x\": ${u1}, \"y\": ${v0}}, {\"x\": ${u0}, \"y\": ${v1}},
                  {\"x\": ${u1}, \"y\": ${v1}}],
        \"indices\": [0, 3, 1, 2, 3, 0], \"material\": {\"ref\": \"${material}\"}, \"materialId\": ${material_id}}")
      if(count GREATER 0)
        string(APPEND definitions ", ")
      endif()
      string(APPEND definitions "${definition}")
      math(EXPR count "${count} + 1")
      set(name "")
      set(frame_smooth OFF)
    endif()
  endforeach()
  if(count EQUAL 0)
    message(FATAL_ERROR "${sheet} describes no sprite")
  endif()
  set(materials "[{\"ref\": \"${atlas} Material\"}]")
  set(textures "[{\"ref\": \"${atlas} Texture\"}]")
  set(shader "{\"ref\": \"Sprites Shader\", \"file\": \"vexil default resources\"}")
  if(atlas IN_LIST glow_atlases)
    set(shader "{\"ref\": \"Glow Shader\"}")
  endif()
  set(objects
      "{\"class\": \"Texture2D\", \"name\": \"${atlas} Texture\", \"fields\": {\"m_Name\": \"${atlas}\",
         \"m_TextureSettings\": {\"m_FilterMode\": 0, \"m_WrapMode\": 1}, \"image\": {\"fromFile\": \"Atlases/${atlas}.png\"}}}"
      "{\"class\": \"Material\", \"name\": \"${atlas} Material\", \"fields\": {\"m_Name\": \"${atlas}\",
         \"m_Shader\": ${shader},
         \"m_SavedProperties\": {\"m_TexEnvs\": [{\"first\": {\"name\": \"_MainTex\"},
           \"second\": {\"m_Texture\": {\"ref\": \"${atlas} Texture\"}}}]}}}")
  if(smooth_count GREATER 0)
    set(materials "[{\"ref\": \"${atlas} Material\"}, {\"ref\": \"${atlas} Smooth Material\"}]")
    set(textures "[{\"ref\": \"${atlas} Texture\"}, {\"ref\": \"${atlas} Smooth Texture\"}]")
    list(APPEND objects
         "{\"class\": \"Texture2D\", \"name\": \"${atlas} Smooth Texture\", \"fields\": {\"m_Name\": \"${atlas} Smooth\",
           \"m_TextureSettings\": {\"m_FilterMode\": 1, \"m_WrapMode\": 1}, \"image\": {\"fromFile\": \"Atlases/${atlas}.png\"}}}"
         "{\"class\": \"Material\", \"name\": \"${atlas} Smooth Material\", \"fields\": {\"m_Name\": \"${atlas} Smooth\",
           \"m_Shader\": ${shader},
           \"m_SavedProperties\": {\"m_TexEnvs\": [{\"first\": {\"name\": \"_MainTex\"},
             \"second\": {\"m_Texture\": {\"ref\": \"${atlas} Smooth Texture\"}}}]}}}")
  endif()
  list(APPEND objects
       "{\"gameObject\": \"${atlas} Collection\", \"components\": [{\"script\": \"sk2dSpriteCollectionData\",
         \"fields\": {\"version\": 3, \"material\": {\"ref\": \"${atlas} Material\"},
           \"materials\": ${materials}, \"textures\": ${textures},
           \"spriteCollectionName\": \"${atlas}\", \"invOrthoSize\": 1, \"halfTargetHeight\": 320,
           \"spriteDefinitions\": [${definitions}]}}]}")
  foreach(object IN LISTS objects)
    string(JSON atlas_assets SET "${atlas_assets}" objects ${atlas_at} "${object}")
    math(EXPR atlas_at "${atlas_at} + 1")
  endforeach()
endforeach()

# The sounds: their clips join atlas_assets, and the load package's jukebox (its last component) names them.
file(GLOB sounds ${SOUNDS}/*.wav ${SOUNDS}/*.ogg)
list(SORT sounds)
file(READ ${OUT}/Prefabs/LoadPackage.json package)
string(JSON last_component LENGTH "${package}" components)
math(EXPR last_component "${last_component} - 1")
set(clips "")
set(clip_refs "")
foreach(sound IN LISTS sounds)
  get_filename_component(clip ${sound} NAME_WE)
  get_filename_component(sound_file ${sound} NAME)
  file(COPY ${sound} DESTINATION ${OUT}/Sounds)
  if(NOT clips STREQUAL "")
    string(APPEND clips ", ")
    string(APPEND clip_refs ", ")
  endif()
  string(APPEND clips "{\"class\": \"AudioClip\", \"name\": \"${clip} Clip\", \"fields\": {\"m_Name\": \"${clip}\",
           \"audio\": {\"fromFile\": \"Sounds/${sound_file}\"}}}")
  string(APPEND clip_refs "{\"ref\": \"${clip} Clip\"}")
endforeach()
game_append(atlas_assets "{\"objects\": [${clips}]}" objects)
string(JSON package SET "${package}" components ${last_component} fields clips "[${clip_refs}]")
file(WRITE ${OUT}/Prefabs/LoadPackage.json "${package}")

file(READ ${GAME}/Scenes/Overworld.json overworld)
file(READ ${GAME}/Scenes/DungeonRun.json run)
file(READ ${GAME}/Scenes/ForceReloadScene.json hop)

file(READ ${SAVEFILES} saves_prefab)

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
  if(class STREQUAL "ResourceManager")
    # The save-file library's paths after the built-in ones ("credits" and the fonts), each path once.
    string(JSON paths GET "${saves_prefab}" managers ResourceManager m_Container)
    string(JSON path_count LENGTH "${paths}")
    math(EXPR path_last "${path_count} - 1")
    foreach(p RANGE ${path_last})
      string(JSON entry GET "${paths}" ${p})
      string(JSON path GET "${entry}" first)
      string(JSON held LENGTH "${object}" fields m_Container)
      set(known FALSE)
      if(held GREATER 0)
        math(EXPR held_last "${held} - 1")
        foreach(h RANGE ${held_last})
          string(JSON held_path GET "${object}" fields m_Container ${h} first)
          if(held_path STREQUAL path)
            set(known TRUE)
          endif()
        endforeach()
      endif()
      if(NOT known)
        string(JSON object SET "${object}" fields m_Container ${held} "${entry}")
      endif()
    endforeach()
  elseif(class STREQUAL "BuildSettings")
    string(JSON object SET "${object}" fields levels
           "[\"Assets/Scenes/Overworld.scene\", \"Assets/Scenes/DungeonRun.scene\", \"Assets/Scenes/ForceReloadScene.scene\"]")
  elseif(class STREQUAL "TagManager")
    # The game's tags (user tags from 20000 in this order) and the boat's layer, 8.
    string(JSON object SET "${object}" fields "{}")
    string(JSON object SET "${object}" fields tags "[\"GuiCamera\", \"CameraParent\", \"Puncher\"]")
    string(JSON object SET "${object}" fields layers "[\"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"Boat\"]")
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
game_append(shared "${atlas_assets}" objects)
game_append(shared "${saves_prefab}" assets)
game_append(shared "${overworld}" assets)
file(WRITE ${OUT}/sharedassets0.json "${shared}")
set(shared "{\"output\": \"sharedassets1.assets\", \"objects\": []}")
game_append(shared "${atlas_assets}" objects)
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
