# The layers of the program, lowest first: each is one static library that links only the libraries below it,
# so that an upward call fails to link. The sources of a layer are picked up by their folder alone;
# scripts/check-layers applies the same rule to the include lines.
#
#   1 platform    src/platform/
#   2 foundation  src/foundation/ (and src/readers/ as kx1_readers, linked whole: its readers register
#                 themselves from static initialisers that no other code references)
#   3 render      src/render/
#   4 assets      src/assets/
#   5 ui          src/ui/
#   6 worldcore   src/worldcore/
#   7 zoosystems  src/objects/, src/animals/, src/guests/, src/staff/, src/zoo/, src/lighting/
#   8 world       src/world/
#   9 around      src/save/, src/mods/, src/updates/, src/gamescreen/
#  10 tools       src/lab/, src/checks/
#  11 app         src/shell/ (main.cpp is the program's own)

set(KX1_LAYERS platform foundation render assets ui worldcore zoosystems world around tools app)

# The layer name of a source given by its path relative to src/; empty when it lies in no layer.
function(kx1_layer_of rel out)
  string(REGEX MATCH "^[^/]+" folder "${rel}")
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
  elseif(folder STREQUAL "worldcore")
    set(layer worldcore)
  elseif(folder MATCHES "^(objects|animals|guests|staff|zoo|lighting)$")
    set(layer zoosystems)
  elseif(folder MATCHES "^(save|mods|updates|gamescreen)$")
    set(layer around)
  elseif(folder MATCHES "^(lab|checks)$")
    set(layer tools)
  elseif(folder STREQUAL "world")
    set(layer world)
  elseif(folder STREQUAL "shell")
    set(layer app)
  endif()
  set(${out} "${layer}" PARENT_SCOPE)
endfunction()
