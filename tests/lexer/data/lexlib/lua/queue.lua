--[[ A first-in first-out queue,
     kept in a table. ]]
local Queue = {}
Queue.__index = Queue

-- Makes an empty queue.
function Queue.new()
  return setmetatable({ first = 1, last = 0, items = {} }, Queue)
end

function Queue:push(value)
  self.last = self.last + 1
  self.items[self.last] = value
end

function Queue:pop()
  if self.first > self.last then
    return nil
  elseif self.first == self.last then
    self.first, self.last = 1, 0
  else
    self.first = self.first + 1
  end
  local value = self.items[self.first - 1]
  return value
end

local q = Queue.new()
for i = 1, 0x10 do
  q:push("item " .. i)
end
while q:pop() ~= nil do end
repeat
  local s = [==[
long [[string]] ]==] .. 'more'
until #s >= 2.5e0
goto done
::done::
local later = function(x)
  return x
end
