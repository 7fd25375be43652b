# pictavo_layer(TARGET FOLDER): TARGET may be included as "FOLDER/...", and only
# so. Each layer's include folder holds one link, to its own source folder, so a
# target sees exactly the folders of the targets it links: an include of a layer
# above fails to compile instead of compiling unchallenged.
function(pictavo_layer target folder)
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${root}>)
endfunction()
