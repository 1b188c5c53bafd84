// The game page's play area: a small animated game in two scenes, one drawn on a 2D canvas and
// one with WebGL, each reporting the frames it drew in the last second to the platform as
// GET /zem/wd/fps?scene=canvas|webgl&fps=N (answered with an empty picture; the request log
// has them), so that benchmarks can compare how fast a window draws the game.
#pragma once

#include <string>

namespace httplib {
class Server;
}

// The scenes' markup and script, placed below the page's panel.
std::string GameSceneHtml();
void AddGameSceneRoutes(httplib::Server& server);
