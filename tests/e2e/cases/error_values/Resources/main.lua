setmetatable(_G, { __index = function(_, name) error("undefined global " .. name, 2) end })
print(x)
