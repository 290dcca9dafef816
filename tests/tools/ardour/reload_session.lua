-- The saved session in a new process: the module's state comes back.
local dir, name = os.getenv("SESSION_DIR"), os.getenv("SESSION_NAME")
local failed = false
local function check(ok, what)
  print((ok and "ok: " or "FAILED: ") .. what)
  if not ok then failed = true end
end

AudioEngine:set_backend("None (Dummy)", "", "")
AudioEngine:set_device_name("Sine Wave")
AudioEngine:set_buffer_size(1024)
AudioEngine:set_sample_rate(48000)
local s = load_session(dir, name)
check(s ~= nil, "session loaded")
local proc = s:route_by_name("Probe"):nth_plugin(0)
check(not proc:isnil() and proc:to_insert():type() == ARDOUR.PluginType.VST3, "the module is back on the track")
if not proc:isnil() then
  local intensity = ARDOUR.LuaAPI.get_processor_param(proc, 1, false)
  local compensation = ARDOUR.LuaAPI.get_processor_param(proc, 2, false)
  check(math.abs(intensity - 0.25) < 1e-6, "intensity restored (" .. intensity .. ")")
  check(math.abs(compensation - 1 / 3) < 1e-6, "compensation kept its default (" .. compensation .. ")")
end
close_session()
print(failed and "SOME CHECKS FAILED" or "ALL CHECKS PASSED")
quit()
