# Copies the shipped data into the program folder: cmake -DSRC=... -DDST=... -P assemble.cmake
file(MAKE_DIRECTORY ${DST}/Fonts ${DST}/wmf ${DST}/pic ${DST}/lang)
file(COPY ${SRC}/lang/ DESTINATION ${DST}/lang)
file(COPY ${SRC}/program/ DESTINATION ${DST} PATTERN ".keep" EXCLUDE)
if(EXISTS ${SRC}/lang/zh_CN/language.ini)
  file(COPY_FILE ${SRC}/lang/zh_CN/language.ini ${DST}/language.ini ONLY_IF_DIFFERENT)
endif()
file(TOUCH ${DST}/.assembled)
