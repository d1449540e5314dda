# Makes the program icon (16, 24, 32, 48 and 256 pixels, 32 bits per pixel) from the app's
# logo, or from a drawn stand-in while there is no logo. The logo is the school's emblem above
# its wordmark; the icon takes the emblem alone, which stays readable at 16 pixels.
# cmake -DCONVERT=... -DLOGO=... -DICON=... -P make_icon.cmake
set(_square ${ICON}.square.png)
if(EXISTS ${LOGO})
  execute_process(
    COMMAND ${CONVERT} ${LOGO} -alpha on -gravity north -crop 100%x62%+0+0 +repage -trim
            +repage -resize 248x248 -background none -gravity center -extent 256x256 -depth 8
            PNG32:${_square}
    RESULT_VARIABLE _result)
else()
  message(STATUS "No ${LOGO}: the icon is a drawn stand-in")
  execute_process(
    COMMAND ${CONVERT} -size 256x256 xc:none -fill "#1565c0"
            -draw "roundrectangle 8,8 247,247 48,48" -fill white
            -draw "rectangle 84,60 116,196" -draw "circle 146,98 146,60"
            -draw "circle 150,158 150,120" -fill "#1565c0" -draw "circle 140,98 140,82"
            -draw "circle 142,158 142,142" -depth 8 PNG32:${_square}
    RESULT_VARIABLE _result)
endif()
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "convert failed making ${_square}")
endif()
execute_process(
  COMMAND ${CONVERT} ${_square} -alpha on -depth 8 -define icon:auto-resize=16,24,32,48,256
          ${ICON}
  RESULT_VARIABLE _result)
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "convert failed making ${ICON}")
endif()
