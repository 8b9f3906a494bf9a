# Appends the items of a JSON list file to a list inside a project JSON
# document, so events can live in files of their own:
#   cmake -DDOCUMENT=map.json -DITEMS=events.json -DMEMBER=events -DOUTPUT=out.json -P MergeEvents.cmake
# MEMBER is the list's name under "data" ("events" of a map, "commonEvents"
# of the database); the list is created when the document has none.
foreach(variable DOCUMENT ITEMS MEMBER OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "MergeEvents.cmake: ${variable} is not set")
  endif()
endforeach()

file(READ ${DOCUMENT} document)
file(READ ${ITEMS} items)
string(JSON items_type ERROR_VARIABLE error TYPE "${items}")
if(error OR NOT items_type STREQUAL "ARRAY")
  message(FATAL_ERROR "${ITEMS}: the file must hold a JSON list of ${MEMBER}")
endif()

string(JSON existing ERROR_VARIABLE missing GET "${document}" data ${MEMBER})
if(missing)
  string(JSON document SET "${document}" data ${MEMBER} "[]")
endif()
string(JSON count LENGTH "${document}" data ${MEMBER})
string(JSON item_count LENGTH "${items}")
if(item_count GREATER 0)
  math(EXPR last "${item_count} - 1")
  foreach(index RANGE ${last})
    string(JSON item GET "${items}" ${index})
    math(EXPR at "${count} + ${index}")
    string(JSON document SET "${document}" data ${MEMBER} ${at} "${item}")
  endforeach()
endif()
file(WRITE ${OUTPUT} "${document}")
