-- The demo game. It grows as the engine does; for now it shows that the scripts run.
print("Proscenium demo: main.lua ran; " .. _VERSION)
