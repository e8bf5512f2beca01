# Included after project() by a toolchain that links static programs.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
