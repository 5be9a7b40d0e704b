# Wraps the generated font asset's source in a data builder source and builds it: the builder must take the
# script data asset (nested face info, glyph and kerning lists) and write its file.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/sources ${OUT}/data)
file(READ "${ASSET}" asset)
file(WRITE ${OUT}/sources/fonts.json "{\"output\": \"sharedassets0.assets\", \"objects\": [\n${asset}\n]}\n")
execute_process(COMMAND ${BUILDER} ${OUT}/sources ${OUT}/data RESULT_VARIABLE result OUTPUT_VARIABLE output
                ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the data builder refused the font asset (${result}):\n${output}")
endif()
file(SIZE ${OUT}/data/sharedassets0.assets size)
if(size LESS 10000)
  message(FATAL_ERROR "the built file holds only ${size} bytes")
endif()
