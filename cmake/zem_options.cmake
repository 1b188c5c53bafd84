# Host constants of the web services the launcher talks to. The defaults point at the
# bundled demo platform on the loopback address so that a fresh build works out of the box;
# a release build sets them to the real hosts, e.g.
#   cmake --preset windows -DZEM_PLATFORM_WEB_HOST=www.example.com
# The environment's ZEM_DEMO_PORT gives a fresh build tree another default port, so that two
# checkouts on one machine can run their tests side by side.
if(DEFINED ENV{ZEM_DEMO_PORT})
  set(zem_default_demo_port "$ENV{ZEM_DEMO_PORT}")
else()
  set(zem_default_demo_port "47810")
endif()
set(ZEM_DEMO_PORT "${zem_default_demo_port}" CACHE STRING "Port of the bundled demo platform")
set(ZEM_DEMO_HOST "127.0.0.1:${ZEM_DEMO_PORT}")
set(ZEM_PLATFORM_WEB_HOST "${ZEM_DEMO_HOST}" CACHE STRING "Platform web site: login, game and link pages")
set(ZEM_DOWNLOAD_HOST "${ZEM_DEMO_HOST}" CACHE STRING "Download server: version file and installer")
set(ZEM_STATS_HOST "${ZEM_DEMO_HOST}" CACHE STRING "Statistics endpoint")
set(ZEM_QQCONNECT_HOST "${ZEM_DEMO_HOST}" CACHE STRING "QQ-connect redirect page host")
set(ZEM_ACCOUNT_HOST "${ZEM_DEMO_HOST}" CACHE STRING "Platform account pages host")
set(ZEM_INSTALLER_PUBLISHER "Zemrath Demo Publisher" CACHE STRING
    "Signer name the installer's code signature must carry")
# Ed25519 public key (64 hex digits) that update installers are checked against on Linux.
# A release build sets it to the publisher's key. Otherwise each build tree makes a demo key
# pair of its own (the demo platform signs its installer with the private half, which never
# leaves the build tree), so no private key is ever part of the sources.
set(ZEM_DEMO_KEY_DIR ${CMAKE_BINARY_DIR}/demo-keys)
file(MAKE_DIRECTORY ${ZEM_DEMO_KEY_DIR})
if(NOT ZEM_UPDATE_PUBLIC_KEY)
  if(NOT EXISTS ${ZEM_DEMO_KEY_DIR}/update_ed25519.pem)
    execute_process(COMMAND openssl genpkey -algorithm ed25519 -out ${ZEM_DEMO_KEY_DIR}/update_ed25519.pem
                    RESULT_VARIABLE key_result OUTPUT_QUIET ERROR_QUIET)
    if(NOT key_result EQUAL 0)
      message(FATAL_ERROR "openssl could not make the demo update key")
    endif()
  endif()
  execute_process(COMMAND openssl pkey -in ${ZEM_DEMO_KEY_DIR}/update_ed25519.pem -pubout -outform DER
                  OUTPUT_FILE ${ZEM_DEMO_KEY_DIR}/update_ed25519.pub.der RESULT_VARIABLE pub_result)
  file(READ ${ZEM_DEMO_KEY_DIR}/update_ed25519.pub.der pub_der HEX)
  # The raw key is the last 32 bytes of the DER public key.
  string(LENGTH "${pub_der}" pub_length)
  math(EXPR key_start "${pub_length} - 64")
  string(SUBSTRING "${pub_der}" ${key_start} 64 demo_key)
  set(ZEM_UPDATE_PUBLIC_KEY "${demo_key}" CACHE STRING "Ed25519 public key for update installers (hex)")
  set(ZEM_UPDATE_KEY_IS_DEMO ON CACHE INTERNAL "")
endif()

option(ZEM_BUILD_TESTS "Build the test suites" ON)
option(ZEM_BUILD_BENCH "Build the benchmarks" ON)
option(ZEM_BUILD_FUZZ "Build the libFuzzer harnesses (clang only)" OFF)
