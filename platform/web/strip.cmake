# Copies the scripts IN (a comma-separated list), one after the other, to OUT
# without their comments and indentation: the page's scripts are counted
# gzipped, and these are a quarter of them.
# A comment is a line of its own or the end of one after a space, "// ", so a
# script copied this way keeps "//" out of its strings.
cmake_minimum_required(VERSION 3.20)
string(REPLACE "," ";" inputs "${IN}")
set(all "")
foreach(f ${inputs})
  file(READ ${f} js)
  string(APPEND all "\n${js}")
endforeach()
string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" all "${all}")
string(REGEX REPLACE "[ \t]+// [^\n]*" "" all "${all}")
string(REGEX REPLACE "\n[ \t]+" "\n" all "${all}")
file(WRITE ${OUT} "${all}")
