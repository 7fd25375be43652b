# cmake -DPICTURE=icon.txt -DOUT=pictavo.svg -P draw_icon.cmake
# Turns a character picture, one character a pixel in the 16 standard
# colours ('.' transparent), into a crisp scalable icon.
set(colour_k "#000000") # black
set(colour_r "#ff0000") # red
set(colour_m "#ff00ff") # fuchsia
set(colour_y "#ffff00") # yellow
set(colour_o "#808000") # olive
set(colour_l "#00ff00") # lime
set(colour_b "#0000ff") # blue
set(colour_n "#000080") # navy
set(colour_g "#808080") # gray
set(colour_s "#c0c0c0") # silver
set(colour_w "#ffffff") # white

file(STRINGS ${PICTURE} rows)
list(LENGTH rows height)
list(GET rows 0 first)
string(LENGTH "${first}" width)
set(svg "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"48\" height=\"48\" viewBox=\"0 0 ${width} ${height}\" shape-rendering=\"crispEdges\">\n")
set(y 0)
foreach(row IN LISTS rows)
  string(LENGTH "${row}" n)
  if(NOT n EQUAL width)
    message(FATAL_ERROR "${PICTURE}: row ${y} is ${n} pixels wide, not ${width}")
  endif()
  math(EXPR last "${width} - 1")
  foreach(x RANGE ${last})
    string(SUBSTRING "${row}" ${x} 1 c)
    if(NOT c STREQUAL ".")
      if(NOT DEFINED colour_${c})
        message(FATAL_ERROR "${PICTURE}: unknown colour '${c}' at ${x},${y}")
      endif()
      string(APPEND svg "<rect x=\"${x}\" y=\"${y}\" width=\"1\" height=\"1\" fill=\"${colour_${c}}\"/>\n")
    endif()
  endforeach()
  math(EXPR y "${y} + 1")
endforeach()
string(APPEND svg "</svg>\n")
file(WRITE ${OUT} "${svg}")
