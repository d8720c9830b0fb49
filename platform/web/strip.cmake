# Copies the script IN to OUT without its comments and indentation: the
# page's scripts are counted gzipped, and these are a quarter of the panel.
# A comment is a line of its own or the end of one after a space, "// ", so a
# script copied this way keeps "//" out of its strings.
cmake_minimum_required(VERSION 3.20)
file(READ ${IN} js)
string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" js "${js}")
string(REGEX REPLACE "[ \t]+// [^\n]*" "" js "${js}")
string(REGEX REPLACE "\n[ \t]+" "\n" js "${js}")
file(WRITE ${OUT} "${js}")
