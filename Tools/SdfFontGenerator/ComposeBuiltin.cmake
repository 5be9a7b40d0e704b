# Makes the built-in data's sources: Content/BuiltinData with the distance-field text's assets added, the font
# asset the generator made (its atlas and material set to the added ones), and their resource paths.
#   cmake -DBUILTIN=<Content/BuiltinData> -DCONTENT=<Content/Packages/DistanceFieldText>
#         -DFONT=<generated folder> -DOUT=<sources folder> -P ComposeBuiltin.cmake
cmake_minimum_required(VERSION 3.19)
foreach(variable BUILTIN CONTENT FONT OUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "ComposeBuiltin.cmake needs -D${variable}=...")
  endif()
endforeach()

# Written into a fresh folder beside OUT, then moved in whole: an interrupted run leaves no half folder.
set(staging ${OUT}.staging)
file(REMOVE_RECURSE ${staging})
file(MAKE_DIRECTORY ${staging})
# Every file of the built-in sources (whatever kinds they come to hold) but their README.
file(GLOB builtin_files LIST_DIRECTORIES false ${BUILTIN}/*)
list(FILTER builtin_files EXCLUDE REGEX "/README\\.md$")
file(COPY ${builtin_files} "${CONTENT}/SdfText-Distance Field.shader" "${CONTENT}/LineBreaking Leading Characters.txt"
          "${CONTENT}/LineBreaking Following Characters.txt" "${FONT}/DejaVuSans SDF Atlas.png"
     DESTINATION ${staging})

file(READ ${CONTENT}/BuiltinAssets.json additions)
file(READ "${FONT}/DejaVuSans SDF.json" font)
string(JSON font SET "${font}" fields atlas "{\"ref\": \"DejaVuSans SDF Atlas\"}")
string(JSON font SET "${font}" fields material "{\"ref\": \"DejaVuSans SDF Material\"}")
string(JSON atlas_width GET "${font}" fields m_fontInfo AtlasWidth)
string(JSON atlas_height GET "${font}" fields m_fontInfo AtlasHeight)

# sharedassets0: its own objects, the additions (the material told the atlas's size), then the font asset.
file(READ ${staging}/sharedassets0.json shared)
string(JSON at LENGTH "${shared}" objects)
string(JSON count LENGTH "${additions}" assets)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON asset GET "${additions}" assets ${i})
  string(JSON name GET "${asset}" name)
  if(name STREQUAL "DejaVuSans SDF Material")
    string(JSON asset SET "${asset}" fields m_SavedProperties m_Floats 0 second ${atlas_width})
    string(JSON asset SET "${asset}" fields m_SavedProperties m_Floats 1 second ${atlas_height})
  endif()
  string(JSON shared SET "${shared}" objects ${at} "${asset}")
  math(EXPR at "${at} + 1")
endforeach()
string(JSON shared SET "${shared}" objects ${at} "${font}")
file(WRITE ${staging}/sharedassets0.json "${shared}")

# mainData: the resource manager lists the added paths after its own.
file(READ ${staging}/mainData.json main)
string(JSON count LENGTH "${main}" objects)
math(EXPR last "${count} - 1")
set(found OFF)
foreach(i RANGE ${last})
  string(JSON class GET "${main}" objects ${i} class)
  if(class STREQUAL "ResourceManager")
    string(JSON at ERROR_VARIABLE none LENGTH "${main}" objects ${i} fields m_Container)
    if(none)
      set(at 0)
      string(JSON main SET "${main}" objects ${i} fields m_Container "[]")
    endif()
    string(JSON resource_count LENGTH "${additions}" resources)
    math(EXPR resource_last "${resource_count} - 1")
    foreach(r RANGE ${resource_last})
      string(JSON resource GET "${additions}" resources ${r})
      string(JSON main SET "${main}" objects ${i} fields m_Container ${at} "${resource}")
      math(EXPR at "${at} + 1")
    endforeach()
    set(found ON)
    break()
  endif()
endforeach()
if(NOT found)
  message(FATAL_ERROR "${BUILTIN}/mainData.json holds no ResourceManager")
endif()
file(WRITE ${staging}/mainData.json "${main}")

file(REMOVE_RECURSE ${OUT})
file(RENAME ${staging} ${OUT})
