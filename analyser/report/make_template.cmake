# Writes the report template with the charting library inlined, so that the report opens with no
# network: OUTPUT from TEMPLATE with CHART_JS in place of its marker comment.
file(READ "${TEMPLATE}" page)
file(READ "${CHART_JS}" library)
string(FIND "${library}" "</script" closing)
if(NOT closing EQUAL -1)
  message(FATAL_ERROR "${CHART_JS} holds a closing script tag and cannot be inlined")
endif()
string(REPLACE "/*%CHART_JS%*/" "${library}" page "${page}")
file(WRITE "${OUTPUT}" "${page}")
