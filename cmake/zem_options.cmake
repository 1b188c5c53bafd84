# Host constants of the web services the launcher talks to. The defaults point at the
# bundled demo platform on the loopback address so that a fresh build works out of the box;
# a release build sets them to the real hosts, e.g.
#   cmake --preset windows -DZEM_PLATFORM_WEB_HOST=www.example.com
# The environment's ZEM_DEMO_PORT gives the build tree another default port, so that two
# checkouts on one machine can run their tests side by side.
if(DEFINED ENV{ZEM_DEMO_PORT})
  set(zem_default_demo_port "$ENV{ZEM_DEMO_PORT}")
else()
  set(zem_default_demo_port "47810")
endif()

# A cache value with a default made from other settings. It follows its default from one
# configure to the next (a new port moves the hosts) until it is set by hand: a value that
# differs from the default it was given last time is the user's and is kept. Trees made
# before the default was recorded count a loopback demo address as a default.
function(zem_derived_cache name value doc)
  set(recorded "ZEM_DERIVED_${name}")
  if(NOT DEFINED CACHE{${name}})
    set(follow TRUE)
  elseif(DEFINED CACHE{${recorded}})
    if("${${name}}" STREQUAL "$CACHE{${recorded}}")
      set(follow TRUE)
    endif()
  elseif(NOT name STREQUAL "ZEM_DEMO_PORT" AND "${${name}}" MATCHES "^127\\.0\\.0\\.1:[0-9]+$")
    set(follow TRUE)
  endif()
  if(follow)
    set(${name} "${value}" CACHE STRING "${doc}" FORCE)
  endif()
  set(${recorded} "${value}" CACHE INTERNAL "")
endfunction()

zem_derived_cache(ZEM_DEMO_PORT "${zem_default_demo_port}" "Port of the bundled demo platform")
set(ZEM_DEMO_HOST "127.0.0.1:${ZEM_DEMO_PORT}")
zem_derived_cache(ZEM_PLATFORM_WEB_HOST "${ZEM_DEMO_HOST}" "Platform web site: login, game and link pages")
zem_derived_cache(ZEM_DOWNLOAD_HOST "${ZEM_DEMO_HOST}" "Download server: version file and installer")
# The scheme of the download server's default addresses (version file and installer): a
# release that serves them over https sets it to https, and both builds then check the
# server's certificate against the system's store.
set(ZEM_DOWNLOAD_SCHEME "http" CACHE STRING "Scheme of the download server: http or https")
set_property(CACHE ZEM_DOWNLOAD_SCHEME PROPERTY STRINGS http https)
if(NOT ZEM_DOWNLOAD_SCHEME MATCHES "^(http|https)$")
  message(FATAL_ERROR "ZEM_DOWNLOAD_SCHEME must be http or https, not ${ZEM_DOWNLOAD_SCHEME}")
endif()
zem_derived_cache(ZEM_STATS_HOST "${ZEM_DEMO_HOST}" "Statistics endpoint")
# Crash records go to the statistics service, at their own address there.
zem_derived_cache(ZEM_CRASH_REPORT_HOST "${ZEM_STATS_HOST}" "Crash report endpoint's host")
set(ZEM_CRASH_REPORT_PATH "/crashreport" CACHE STRING "Path of the crash report endpoint on its host")
zem_derived_cache(ZEM_QQCONNECT_HOST "${ZEM_DEMO_HOST}" "QQ-connect redirect page host")
zem_derived_cache(ZEM_ACCOUNT_HOST "${ZEM_DEMO_HOST}" "Platform account pages host")
set(ZEM_INSTALLER_PUBLISHER "Zemrath Demo Publisher" CACHE STRING
    "Signer name the installer's code signature must carry")
# Ed25519 public key (64 hex digits) that update installers are checked against on Linux.
# A release build sets it to the publisher's key. Otherwise each build tree makes a demo key
# pair of its own (the demo platform signs its installer with the private half, which never
# leaves the build tree), so no private key is ever part of the sources.
set(ZEM_DEMO_KEY_DIR ${CMAKE_BINARY_DIR}/demo-keys CACHE PATH
    "Folder of the build tree's demo signing material (a second tree may share the first's)")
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

# P-256 public key (the uncompressed point, 130 hex digits) that the version file's detached
# signature is checked against, in both builds. As with the Ed25519 key, a release sets it
# and each other build tree makes a demo key pair of its own for the demo platform to sign
# with.
if(NOT ZEM_VERSION_FILE_PUBLIC_KEY)
  set(version_key ${ZEM_DEMO_KEY_DIR}/version_p256.pem)
  if(NOT EXISTS ${version_key})
    execute_process(COMMAND openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out ${version_key}
                    RESULT_VARIABLE key_result OUTPUT_QUIET ERROR_QUIET)
    if(NOT key_result EQUAL 0)
      message(FATAL_ERROR "openssl could not make the demo version file key")
    endif()
  endif()
  execute_process(COMMAND openssl pkey -in ${version_key} -pubout -outform DER
                  OUTPUT_FILE ${ZEM_DEMO_KEY_DIR}/version_p256.pub.der RESULT_VARIABLE pub_result)
  file(READ ${ZEM_DEMO_KEY_DIR}/version_p256.pub.der pub_der HEX)
  # The point is the last 65 bytes of the DER public key.
  string(LENGTH "${pub_der}" pub_length)
  math(EXPR key_start "${pub_length} - 130")
  string(SUBSTRING "${pub_der}" ${key_start} 130 demo_version_key)
  set(ZEM_VERSION_FILE_PUBLIC_KEY "${demo_version_key}" CACHE STRING
      "P-256 public key of the version file signature (uncompressed point, hex)")
  set(ZEM_VERSION_FILE_KEY_IS_DEMO ON CACHE INTERNAL "")
endif()
set(ZEM_DEMO_VERSION_KEY ${ZEM_DEMO_KEY_DIR}/version_p256.pem)

# SHA-256 (hex) of the one certificate whose Authenticode signature the Windows build
# accepts on an installer. By default the build tree's demo certificate, made here so that
# its digest is known when the build configuration is written.
if(ZEM_WINDOWS AND NOT ZEM_INSTALLER_CERT_SHA256)
  include(${CMAKE_SOURCE_DIR}/tools/demo-platform/demo_authenticode.cmake)
  zem_demo_certificate_files("${ZEM_INSTALLER_PUBLISHER}" ${ZEM_DEMO_KEY_DIR}/authenticode)
  zem_certificate_sha256(${ZEM_DEMO_KEY_DIR}/authenticode.pem demo_cert_sha256)
  set(ZEM_INSTALLER_CERT_SHA256 "${demo_cert_sha256}" CACHE STRING
      "SHA-256 of the certificate that must sign update installers (Windows)")
endif()

option(ZEM_BUILD_TESTS "Build the test suites" ON)
option(ZEM_BUILD_BENCH "Build the benchmarks" ON)
option(ZEM_BUILD_FUZZ "Build the libFuzzer harnesses (clang only)" OFF)
