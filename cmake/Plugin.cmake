# mcost_plugin(target source...): a batch plug-in, the shared library the
# host loads with dlopen. It is named after the target with ".so" and no
# "lib" prefix (Mcost7S.so), holds the plug-in entry GetSvrController, and
# exports nothing else: its own sources are built with hidden visibility and
# the symbols of the static libraries it links stay inside it.
set(MCOST_PLUGIN_ENTRY ${CMAKE_CURRENT_LIST_DIR}/../framework/plugin/PluginEntry.cpp)

function(mcost_plugin target)
  add_library(${target} MODULE ${ARGN} ${MCOST_PLUGIN_ENTRY})
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    SUFFIX ".so"
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${target} PRIVATE framework)
  # Every symbol must be resolved at link time: a plug-in that only fails
  # when the host loads it is found too late.
  target_link_options(${target} PRIVATE -Wl,--exclude-libs,ALL -Wl,-z,defs)
endfunction()
