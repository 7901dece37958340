-- Keys posted as window messages reach the listeners of the active context.
function Play_KeyDown(id, key) print("KeyDown " .. key) end
function Play_KeyUp(id, key) print("KeyUp " .. key) end
function Play_LMBDown(id, x, y) print("LMBDown " .. x .. " " .. y) end
ListenForCue(1, "KeyDown")
ListenForCue(1, "KeyUp")
ListenForCue(1, "LMBDown")
AddKey(321)
local frame = 0
function Poster_Init() end
function Poster_Update(id)
  frame = frame + 1
  print("frame " .. frame)
  if frame == 1 then
    TestPostMessage(0x100, 65, 0x001E0001)
    TestPostMessage(0x100, 65, 0x401E0001)
    TestPostMessage(0x101, 65, 0xC01E0001)
    TestPostMessage(0x104, 65, 0x201E0001)
    TestPostMessage(0x100, 66, 0x00300001)
    TestPostMessage(0x201, 1, 0x00140010)
  elseif frame == 2 then
    PushInput()
    AddKey(66)
    TestPostMessage(0x100, 65, 0)
    TestPostMessage(0x100, 66, 0)
  elseif frame == 3 then
    PopInput()
    PopInput()
    TestPostMessage(0x100, 66, 0)
    TestPostMessage(0x100, 65, 0)
  end
end
NewGlobalProcess("Poster", "")
