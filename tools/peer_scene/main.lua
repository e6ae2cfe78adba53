-- The peer's side of tools/peer_bench.py: a scene of 200 circles falling into a bin (mode
-- "circles"), an empty scene (mode "blank"), or the first frame only (mode "first").
local mode, seconds = "circles", 10
local world, balls, started

function love.load(args)
    mode = args[1] or mode
    seconds = tonumber(args[2] or "") or seconds
    started = love.timer.getTime()
    if mode == "circles" then
        world = love.physics.newWorld(0, 9.81 * 64, true)
        local function wall(x, y, w, h)
            local b = love.physics.newBody(world, x, y, "static")
            love.physics.newFixture(b, love.physics.newRectangleShape(w, h))
        end
        wall(640, 700, 1280, 40); wall(20, 360, 40, 720); wall(1260, 360, 40, 720)
        balls = {}
        for i = 0, 199 do
            local b = love.physics.newBody(world, 200 + (i % 16) * 50, 50 + math.floor(i / 16) * 40, "dynamic")
            love.physics.newFixture(b, love.physics.newCircleShape(16), 1)
            balls[#balls + 1] = b
        end
    end
end

function love.update(dt)
    if world then world:update(dt) end
    if love.timer.getTime() - started >= seconds then love.event.quit() end
end

function love.draw()
    if mode == "first" then
        io.write("first-frame\n"); io.flush()
        love.event.quit()
        return
    end
    if balls then
        for _, b in ipairs(balls) do
            local x, y = b:getPosition()
            love.graphics.circle("fill", x, y, 16)
        end
    end
end
