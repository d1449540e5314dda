# Copies the asset folder when it exists (it may be filled in later).
if(EXISTS "${SRC}")
  file(COPY "${SRC}/" DESTINATION "${DST}")
endif()
