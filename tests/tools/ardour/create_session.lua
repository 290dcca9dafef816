-- Ardour's headless Lua session: a stereo track with the module inserted,
-- rolled on the dummy backend, one parameter changed, the session saved.
local dir, name = os.getenv("SESSION_DIR"), os.getenv("SESSION_NAME")
local failed = false
local function check(ok, what)
  print((ok and "ok: " or "FAILED: ") .. what)
  if not ok then failed = true end
end
local function near(a, b) return math.abs(a - b) < 1e-6 end

AudioEngine:set_backend("None (Dummy)", "", "")
AudioEngine:set_device_name("Sine Wave")
AudioEngine:set_buffer_size(1024)
AudioEngine:set_sample_rate(48000)
local s = create_session(dir, name, 48000)
check(s ~= nil, "session created")

local listed = false
for p in ARDOUR.LuaAPI.list_plugins():iter() do
  if p.type == ARDOUR.PluginType.VST3 and p.name == "OrvantoDemo" then
    listed = p.category == "Fx|Mastering" and p.creator == "Orvanto Audio"
  end
end
check(listed, "module listed with its category and vendor")

local tracks = s:new_audio_track(2, 2, nil, 1, "Probe", ARDOUR.PresentationInfo.max_order,
                                 ARDOUR.TrackMode.Normal, true, false)
local track = tracks:front()
local proc = ARDOUR.LuaAPI.new_plugin(s, "OrvantoDemo", ARDOUR.PluginType.VST3, "")
if proc:isnil() then
  print("FAILED: no plug-in instance")
  close_session()
  quit()
  return
end
check(track:add_processor_by_index(proc, 0, nil, true) == 0, "inserted on the track")
local plug = proc:to_insert():plugin(0)
check(plug:parameter_count() == 37, "37 parameters (" .. plug:parameter_count() .. ")")
local names = { [0] = "Bypass", [1] = "Intensity", [2] = "Compensation", [3] = "Speed", [4] = "Output",
                [5] = "Track 0", [36] = "Track 31" }
for i, want in pairs(names) do
  check(plug:parameter_label(i) == want, "parameter " .. i .. " is " .. want)
end
local defaults = { [0] = 0.0, [1] = 0.5, [2] = 1 / 3, [4] = 1 / 3, [5] = 1.0, [36] = 1.0 }
for i, want in pairs(defaults) do
  local value = ARDOUR.LuaAPI.get_processor_param(proc, i, false)
  check(near(value, want), "parameter " .. i .. " starts at " .. want .. " (" .. value .. ")")
end

s:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
ARDOUR.LuaAPI.usleep(1500000)
check(s:transport_rolling() and s:transport_sample() > 48000, "rolled with the module active")
check(ARDOUR.LuaAPI.set_processor_param(proc, 1, 0.25), "intensity set to 0.25")
ARDOUR.LuaAPI.usleep(200000)
s:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
ARDOUR.LuaAPI.usleep(300000)
check(s:save_state("", false, false, false, false, false) == 0, "session saved")
close_session()
print(failed and "SOME CHECKS FAILED" or "ALL CHECKS PASSED")
quit()
