# Shared build helpers.

# Precompiled headers: the Qt and standard headers nearly every file includes.
set(DOMOVIA_PCH_HEADERS
  <QtCore/QString> <QtCore/QByteArray> <QtCore/QList> <QtCore/QHash>
  <vector> <memory> <functional> <atomic> <mutex> <string> <variant> <cmath>)

# Off by default: with unity builds they save little, and they keep checkouts from sharing ccache.
option(DOMOVIA_PCH "Precompile the common Qt and standard headers" OFF)
function(domovia_pch target)
  if(DOMOVIA_PCH)
    target_precompile_headers(${target} PRIVATE ${DOMOVIA_PCH_HEADERS})
  endif()
endfunction()

# Sources of a folder tree, picked up without editing a list when a file is added.
function(domovia_glob out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp")
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# Class registrations live in static initialisers; keep every object file.
# Class registrations live in static initialisers, so the libraries of the system's
# own code and the platform layer are linked whole. Executables export their
# symbols so that their one copy of the platform layer also serves the OrvaneKit
# shared library (one class registry, one set of user defaults per process).
function(domovia_executable target)
  target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,DomoviaCore>")
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
endfunction()
