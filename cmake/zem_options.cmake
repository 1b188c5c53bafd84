# Host constants of the web services the launcher talks to. The defaults point at the
# bundled demo platform on the loopback address so that a fresh build works out of the box;
# a release build sets them to the real hosts, e.g.
#   cmake --preset windows -DZEM_PLATFORM_WEB_HOST=www.example.com
set(ZEM_DEMO_PORT "47810" CACHE STRING "Port of the bundled demo platform")
set(ZEM_DEMO_HOST "127.0.0.1:${ZEM_DEMO_PORT}")
set(ZEM_PLATFORM_WEB_HOST "${ZEM_DEMO_HOST}" CACHE STRING "Platform web site: login, game and link pages")
set(ZEM_DOWNLOAD_HOST "${ZEM_DEMO_HOST}" CACHE STRING "Download server: version file and installer")
set(ZEM_STATS_HOST "${ZEM_DEMO_HOST}" CACHE STRING "Statistics endpoint")
set(ZEM_QQCONNECT_HOST "${ZEM_DEMO_HOST}" CACHE STRING "QQ-connect redirect page host")
set(ZEM_ACCOUNT_HOST "${ZEM_DEMO_HOST}" CACHE STRING "Platform account pages host")
set(ZEM_INSTALLER_PUBLISHER "Zemrath Demo Publisher" CACHE STRING
    "Signer name the installer's code signature must carry")
# Ed25519 public key (64 hex digits) that update installers are checked against on Linux.
# The default is the demo platform's key (its private half lives with the demo platform).
file(READ ${CMAKE_CURRENT_LIST_DIR}/../tools/demo-platform/keys/update_ed25519.pub.hex _zem_demo_pub)
string(STRIP "${_zem_demo_pub}" _zem_demo_pub)
set(ZEM_UPDATE_PUBLIC_KEY "${_zem_demo_pub}" CACHE STRING "Ed25519 public key for update installers (hex)")

option(ZEM_BUILD_TESTS "Build the test suites" ON)
option(ZEM_BUILD_BENCH "Build the benchmarks" ON)
