# The module order: every module target, its layer, and the modules it may use directly. A module
# may use what it lists and, through them, what they may use; nothing else of the tree. The layers
# run upwards in the order of TARVIK_LAYERS, and a module lists nothing of a layer above its own.
#
# tests/structure checks the tree against this table: no module links or includes a header of a
# module it may not use, and every library or program outside tests/, bench/ and sample/ is listed
# here. A module listed but not (yet) in the tree is skipped. One line per module: a new module
# adds its line, in its layer, below the modules it uses.
set(TARVIK_LAYERS engine tasks shell_base subsystems shell app tools)

set(TARVIK_MODULES)
macro(tarvik_module name layer)
  list(APPEND TARVIK_MODULES ${name})
  set(TARVIK_MODULE_${name}_LAYER ${layer})
  set(TARVIK_MODULE_${name}_USES ${ARGN})
endmacro()

#             module            layer       may use
tarvik_module(engine_core       engine)
tarvik_module(engine_serialize  engine      engine_core)
tarvik_module(engine_net        engine      engine_core)
tarvik_module(engine_assets     engine      engine_core engine_serialize engine_net)
tarvik_module(script_runtime    engine      engine_core)
tarvik_module(engine_input      engine      engine_core)
tarvik_module(engine_tween      engine      engine_core)
tarvik_module(engine_render     engine      engine_core engine_serialize)
tarvik_module(engine_physics2d  engine      engine_core engine_serialize engine_render)
tarvik_module(engine_nav        engine      engine_core engine_serialize engine_render)
tarvik_module(engine_ui         engine      engine_core engine_input engine_serialize)
tarvik_module(engine_present    engine      engine_ui engine_render engine_input engine_assets engine_core)
tarvik_module(engine_host       engine      engine_core)
tarvik_module(tasks             tasks       engine_core)
tarvik_module(shell_base        shell_base  tasks engine_core)
tarvik_module(update_core       subsystems  engine_core engine_assets)
tarvik_module(assets            subsystems  shell_base engine_assets)
tarvik_module(ui                subsystems  shell_base assets engine_ui engine_render engine_input engine_tween)
tarvik_module(config            subsystems  shell_base assets)
tarvik_module(localization      subsystems  shell_base assets config ui)
tarvik_module(pool              subsystems  shell_base assets)
tarvik_module(gameplay          subsystems  engine_physics2d engine_nav engine_tween engine_render engine_ui engine_input tasks shell_base assets ui)
tarvik_module(update            subsystems  update_core shell_base engine_assets engine_net engine_tween engine_ui ui assets)
tarvik_module(scripthost        subsystems  script_runtime assets shell_base engine_net)
tarvik_module(sdk               subsystems  engine_host engine_core shell_base scripthost engine_serialize)
tarvik_module(script_api        subsystems  script_runtime scripthost engine_core engine_serialize engine_assets engine_ui engine_render config localization tasks shell_base assets ui update engine_input engine_net engine_tween engine_physics2d engine_nav gameplay pool sdk)
tarvik_module(shell             shell       shell_base engine_serialize assets config localization pool ui gameplay update scripthost sdk script_api)
tarvik_module(tarvik            app         shell engine_present engine_physics2d scripthost)
tarvik_module(resserver         tools)
tarvik_module(veltra-resserver  tools       resserver)
tarvik_module(veltra-bundle     tools       engine_assets update_core)
