# The layers of the source tree, lowest first. A file of a layer includes headers of its own
# layer and of lower ones only, and never a file under another layer's src/ directory (that
# layer's private files). Directories of one layer are separated by commas.
set(DIAGNOSER_LAYERS
    "platform,runtime"
    "commonj/sdo"
    "ws"
    "diagnoser"
    "tools")
