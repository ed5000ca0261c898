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

# The layers of Classes/, lowest first, and the layers each may use (docs/ARCHITECTURE.md "Layers of
# Classes/", tests/Core/LayeringTests.cpp). Each is one static library; an executable links the layers
# it reaches and those below them, so an upward call is a link error and a test links only what it needs.
set(DOMOVIA_LAYERS Base 3D 3D/Importers Model Transactions Building 3D/Containers FloorPlan GUIUtilities Materials 3D/View
    Inspector Panels Application)
set(DOMOVIA_LAYER_BELOW_Base)
set(DOMOVIA_LAYER_BELOW_3D Base)
set(DOMOVIA_LAYER_BELOW_3D/Importers Base 3D)
set(DOMOVIA_LAYER_BELOW_Model Base)
set(DOMOVIA_LAYER_BELOW_Transactions Base Model)
set(DOMOVIA_LAYER_BELOW_Building Base Model Transactions 3D)
set(DOMOVIA_LAYER_BELOW_3D/Containers Base 3D 3D/Importers Model Transactions Building)
set(DOMOVIA_LAYER_BELOW_FloorPlan Base Model Transactions Building)
set(DOMOVIA_LAYER_BELOW_GUIUtilities Base Model Transactions Building FloorPlan)
set(DOMOVIA_LAYER_BELOW_Materials Base 3D Model Transactions Building)
set(DOMOVIA_LAYER_BELOW_3D/View Base 3D 3D/Importers 3D/Containers Model Transactions Building FloorPlan GUIUtilities Materials)
set(DOMOVIA_LAYER_BELOW_Inspector Base 3D 3D/Importers 3D/Containers 3D/View Model Transactions Building FloorPlan GUIUtilities
    Materials)
set(DOMOVIA_LAYER_BELOW_Panels Base 3D 3D/Importers 3D/Containers 3D/View Model Transactions Building FloorPlan GUIUtilities
    Materials Inspector)
set(DOMOVIA_LAYER_BELOW_Application ${DOMOVIA_LAYERS})
list(REMOVE_ITEM DOMOVIA_LAYER_BELOW_Application Application)

# "3D/Containers" -> Domovia3DContainers
function(domovia_layer_target out layer)
  string(REPLACE "/" "" name "${layer}")
  set(${out} Domovia${name} PARENT_SCOPE)
endfunction()

# Links the libraries of the layers and of every layer below them, each once and whole (class
# registrations live in static initialisers; an archive taken whole twice defines its objects twice).
function(domovia_link_layers target)
  set(all ${ARGN})
  set(todo ${ARGN})
  while(todo)
    list(POP_FRONT todo layer)
    foreach(below IN LISTS DOMOVIA_LAYER_BELOW_${layer})
      if(NOT below IN_LIST all)
        list(APPEND all ${below})
        list(APPEND todo ${below})
      endif()
    endforeach()
  endwhile()
  foreach(layer IN LISTS DOMOVIA_LAYERS)
    domovia_layer_target(lib ${layer})
    # A layer with no sources yet has no library.
    if(layer IN_LIST all AND TARGET ${lib})
      target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
    endif()
  endforeach()
endfunction()

# The layers some sources reach: those they (and the fixtures of test folders they include) include
# from Classes/. A test folder or fuzz target links their libraries and those of the layers below.
# Re-run the configure step after a source reaches a layer it did not reach before.
function(domovia_source_layers out)
  set(todo ${ARGN})
  set(seen)
  set(layers)
  while(todo)
    list(POP_FRONT todo f)
    if(f IN_LIST seen OR NOT EXISTS "${f}")
      continue()
    endif()
    list(APPEND seen "${f}")
    get_filename_component(fdir "${f}" DIRECTORY)
    file(STRINGS "${f}" incs REGEX "^#include \"")
    foreach(inc IN LISTS incs)
      string(REGEX REPLACE "^#include \"([^\"]*)\".*" "\\1" path "${inc}")
      if(path MATCHES "^Classes/3D/(Containers|View|Importers)/")
        list(APPEND layers "3D/${CMAKE_MATCH_1}")
      elseif(path MATCHES "^Classes/([A-Za-z0-9]+)/")
        list(APPEND layers "${CMAKE_MATCH_1}")
      elseif(path MATCHES "^Classes/FrameworkServices")
        list(APPEND layers Application)
      elseif(path MATCHES "SceneFramebuffer\\.h$")
        list(APPEND layers TestScene)
      elseif(NOT path MATCHES "^(Classes|Platform|OrvaneKit)/")
        # A fixture of this folder or another one, or the shared support.
        if(path MATCHES "^tests/")
          list(APPEND todo "${CMAKE_SOURCE_DIR}/${path}")
        else()
          get_filename_component(p "${fdir}/${path}" ABSOLUTE)
          list(APPEND todo "${p}")
        endif()
      endif()
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES layers)
  set(${out} ${layers} PARENT_SCOPE)
endfunction()

# The program's executables take every layer and the platform layer, whole. Executables export their
# symbols so that their one copy of the platform layer also serves the OrvaneKit
# shared library (one class registry, one set of user defaults per process).
function(domovia_executable target)
  target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,Platform>")
  domovia_link_layers(${target} Application)
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
endfunction()
