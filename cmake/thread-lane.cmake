# What the thread lane (scripts/sanitize.sh thread) builds and runs of the
# test programs: ThreadSanitizer sees races only between threads, so a
# program in which no thread starts (neither its cases nor the code they
# run) is left out; it runs in the i386 build and in the address lane.
# Found by running each program once and counting the threads it started
# (strace -f -e clone,clone3: calls with CLONE_THREAD); a program whose
# cases come to start threads is to be taken off this list.
set(KIV_SINGLE_THREAD_TESTS
  apparc_framework_test apparc_tasks_test apparc_windowgroupname_test bluetooth_bttypes_test
  cone_control_test cone_font_test cone_resourcefile_test ecom_ecom_test efsrv_fs_test
  eikon_button_test eikon_fontutils_test eikon_iconfile_test eikon_scrollbar_test elfimage_test
  elftran_test etext_plain_text_test euser_arrays_test euser_debug_test euser_desarray_test
  euser_descriptor_test euser_leave_test euser_lex_test euser_math_test euser_types_test
  filedata_test flogger_flogger_test gdi_bitmap_test gdi_bitmapmodes_test gdi_displaymodes_test gdi_raster_test
  gdi_text_test
  raster_fuzz_regressions icl_displaymodes_test
  gdi_rgb_test hidservpluginint_bt_test jnitab_jnitab_test jnitab_lookup_test
  kivpeer10_bindings_test kivpeer10_buttonpeer_test kivpeer10_colorpeer_test
  kivpeer10_componentpeer_test kivpeer10_containerpeer_test kivpeer10_displaymenus_test
  kivpeer10_eventrunnable_test kivpeer10_exports_test kivpeer10_fontpeer_test kivpeer10_graphicspeer_test
  kivpeer10_graphicsutils_test kivpeer10_imagedecoding_test kivpeer10_imagepeer_test
  kivpeer10_kiverror_test kivpeer10_labelpeer_test kivpeer10_natives_test kivpeer10_programseed_test
  kivpeer10_scrollbarpeer_test kivpeer10_separatorpeer_test kivpeer10_uiqkeyeventhandler_test
  kivpeer10_widgets_test params_test peimage_test qikon_commandmanager_test
  scenemodel_binary_file_test scenemodel_bone_batch_test scenemodel_geometry_sort_test
  scenemodel_header_writer_test scenemodel_math_anim_test
  scenemodel_mesh_layout_test scenemodel_scene_test scenemodel_tangent_space_test
  scenemodel_vertex_types_test vibration_test wlancfgengine_test wlanconfigapi_test
  ws32_windowserver_test
)

# Programs most of whose cases run in one thread: under ThreadSanitizer
# only the named cases (a GoogleTest filter), those that start threads.
# The stripper runs its attempts side by side only on meshes of 2048
# triangles or more, the large-mesh cases; the attempts' threads run the
# same code on each of them (the meshes differ in size and order, which the
# stripper sets before it starts them), so the first case serves.
set(KIV_THREAD_CASES_scenemodel_tri_strip_test "*LargeMeshStrips*/0")
