# The layers of the program, lowest first: each is one static library that links only the libraries below it,
# so that an upward call fails to link. The sources of a layer are picked up by folder; src/world/ and
# src/shell/ are split by file name. scripts/check-layers applies the same rule to the include lines.
#
#   1 platform    src/platform/
#   2 foundation  src/foundation/ (and src/readers/ as kx1_readers, linked whole: its readers register
#                 themselves from static initialisers that no other code references)
#   3 render      src/render/
#   4 assets      src/assets/
#   5 ui          src/ui/, and in src/shell/ the files starting GameClock, Input (not InputCollect), UiScale
#   6 worldcore   src/world/, but for the World composition below
#   7 zoosystems  src/objects/, src/animals/, src/guests/, src/staff/, src/zoo/, src/lighting/
#   8 world       in src/world/ the files starting World, except WorldMap, WorldRenderer, WorldIndex
#   9 around      src/save/, src/mods/, src/updates/, src/gamescreen/
#  10 tools       src/lab/, src/checks/
#  11 app         the rest of src/shell/ (main.cpp is the program's own)

set(KX1_LAYERS platform foundation render assets ui worldcore zoosystems world around tools app)

# The layer name of a source given by its path relative to src/; empty when it lies in no layer.
function(kx1_layer_of rel out)
  string(REGEX MATCH "^[^/]+" folder "${rel}")
  get_filename_component(name "${rel}" NAME)
  set(layer "")
  if(folder STREQUAL "platform")
    set(layer platform)
  elseif(folder MATCHES "^(foundation)$")
    set(layer foundation)
  elseif(folder STREQUAL "readers")
    set(layer readers)
  elseif(folder STREQUAL "render")
    set(layer render)
  elseif(folder STREQUAL "assets")
    set(layer assets)
  elseif(folder STREQUAL "ui")
    set(layer ui)
  elseif(folder STREQUAL "world")
    if(name MATCHES "^World" AND NOT name MATCHES "^(WorldMap|WorldRenderer|WorldIndex)")
      set(layer world)
    else()
      set(layer worldcore)
    endif()
  elseif(folder MATCHES "^(objects|animals|guests|staff|zoo|lighting)$")
    set(layer zoosystems)
  elseif(folder MATCHES "^(save|mods|updates|gamescreen)$")
    set(layer around)
  elseif(folder MATCHES "^(lab|checks)$")
    set(layer tools)
  elseif(folder STREQUAL "shell")
    if(name MATCHES "^(GameClock|UiScale)" OR (name MATCHES "^Input" AND NOT name MATCHES "^InputCollect"))
      set(layer ui)
    else()
      set(layer app)
    endif()
  endif()
  set(${out} "${layer}" PARENT_SCOPE)
endfunction()
