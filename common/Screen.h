#pragma once
// The logical screen: the view every scene, overlay and fade covers, whatever the window's size.
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
