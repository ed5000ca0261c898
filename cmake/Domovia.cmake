# Shared build helpers.

# Precompiled headers (gcc): the system headers nearly every file includes, compiled once for the
# program's code and once for the tests instead of once per batch or file (about 4.5 s of parsing each;
# a cold build has some 150 of them). One header serves a whole family because the layers, the platform
# layer, OrvaneKit and the benches share one set of macros, and the tests another (gcc takes a header
# only if every macro it was made with is defined alike; it parses the text otherwise).
# The compiler cache restores a header it has made before byte for byte, so a fresh checkout still
# hits the objects made with it. Not with clang: its header records the checkout's paths and is
# refused, not parsed again, where they differ.
set(DOMOVIA_PCH_HEADERS
  <cmath> <vector> <algorithm> <memory> <functional> <mutex> <atomic> <map> <set> <string> <optional>
  <array> <limits> <cstring> <cstdint> <utility> <unordered_map> <thread> <chrono> <condition_variable>
  <QtCore/QString> <QtCore/QStringList> <QtCore/QHash> <QtCore/QSet> <QtCore/QByteArray> <QtCore/QFile>
  <QtCore/QFileInfo> <QtCore/QDir> <QtCore/QUrl> <QtCore/QSaveFile> <QtCore/QRegularExpression>
  <QtCore/QTemporaryDir> <QtCore/QCoreApplication> <QtGui/QGuiApplication> <QtGui/QImage> <QtGui/QPainter>
  <QtGui/QPixmap> <QtWidgets/QWidget> <QtWidgets/QApplication>)
set(DOMOVIA_TEST_PCH_HEADERS ${DOMOVIA_PCH_HEADERS} <random> <QtWidgets/QMenu> <gtest/gtest.h> <gmock/gmock.h>)
set(DOMOVIA_PCH_DEFAULT OFF)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(DOMOVIA_PCH_DEFAULT ON)
endif()
option(DOMOVIA_PCH "Precompile the common Qt and standard headers (gcc)" ${DOMOVIA_PCH_DEFAULT})
if(DOMOVIA_PCH)
  add_library(DomoviaPch OBJECT ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)
  target_link_libraries(DomoviaPch PRIVATE
    Qt6::Core Qt6::Gui Qt6::Widgets Qt6::OpenGL Qt6::OpenGLWidgets Qt6::Network Qt6::PrintSupport)
  target_precompile_headers(DomoviaPch PRIVATE ${DOMOVIA_PCH_HEADERS})
endif()
# kind: empty for the program's code and the benches, Test for the tests.
function(domovia_pch target)
  if(DOMOVIA_PCH)
    target_precompile_headers(${target} REUSE_FROM Domovia${ARGV1}Pch)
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

# The layers of Classes/, lowest first, and the layers each may use: cmake/layers.txt, the one table
# (tests/Core/LayeringTests.cpp checks the includes against it, docs/ARCHITECTURE.md shows it). Each
# layer is one static library; an executable links the layers it reaches and those below them, so an
# upward call is a link error and a test links only what it needs.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/layers.txt)
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/layers.txt domovia_layer_rows REGEX "^[^#].*:")
set(DOMOVIA_LAYERS)
foreach(row IN LISTS domovia_layer_rows)
  string(REGEX MATCH "^([^:]+):(.*)$" _ "${row}")
  set(layer "${CMAKE_MATCH_1}")
  string(STRIP "${CMAKE_MATCH_2}" below)
  if(below STREQUAL "*")
    set(below ${DOMOVIA_LAYERS})
  else()
    separate_arguments(below UNIX_COMMAND "${below}")
  endif()
  set(DOMOVIA_LAYER_BELOW_${layer} ${below})
  list(APPEND DOMOVIA_LAYERS ${layer})
endforeach()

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
