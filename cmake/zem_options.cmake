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
# The trust anchors of the update. Each is either the publisher's own, given here, or a demo
# one that each build tree makes for itself (the demo platform signs with its private half,
# which never leaves the build tree), so that no private key is ever part of the sources.
# A build never mixes the two kinds: a release that kept one demo anchor would refuse its
# own genuine updates or accept ones signed with a build tree's demo key.
set(ZEM_DEMO_KEY_DIR ${CMAKE_BINARY_DIR}/demo-keys CACHE PATH
    "Folder of the build tree's demo signing material (a second tree may share the first's)")
file(MAKE_DIRECTORY ${ZEM_DEMO_KEY_DIR})

# zem_public_key_hex(PEM DER DIGITS OUT_VAR): the last DIGITS hex digits of the DER public
# key of the private key file PEM (the raw key or point), written to DER on the way.
function(zem_public_key_hex pem der digits out_var)
  execute_process(COMMAND openssl pkey -in ${pem} -pubout -outform DER
                  OUTPUT_FILE ${der} RESULT_VARIABLE pub_result ERROR_QUIET)
  if(NOT pub_result EQUAL 0)
    message(FATAL_ERROR "openssl could not read the demo key ${pem}")
  endif()
  file(READ ${der} pub_der HEX)
  string(LENGTH "${pub_der}" pub_length)
  math(EXPR key_start "${pub_length} - ${digits}")
  string(SUBSTRING "${pub_der}" ${key_start} ${digits} key_hex)
  set(${out_var} "${key_hex}" PARENT_SCOPE)
endfunction()

# zem_demo_key(PEM ALGORITHM_ARGS): makes the demo private key PEM once.
function(zem_demo_key pem)
  if(NOT EXISTS ${pem})
    execute_process(COMMAND openssl genpkey ${ARGN} -out ${pem} RESULT_VARIABLE key_result OUTPUT_QUIET ERROR_QUIET)
    if(NOT key_result EQUAL 0)
      message(FATAL_ERROR "openssl could not make the demo key ${pem}")
    endif()
  endif()
endfunction()

# Ed25519 public key (64 hex digits) that update installers are checked against on Linux.
set(update_key ${ZEM_DEMO_KEY_DIR}/update_ed25519.pem)
if(NOT ZEM_UPDATE_PUBLIC_KEY)
  zem_demo_key(${update_key} -algorithm ed25519)
endif()
set(demo_update_key "")
if(EXISTS ${update_key})
  zem_public_key_hex(${update_key} ${ZEM_DEMO_KEY_DIR}/update_ed25519.pub.der 64 demo_update_key)
endif()
if(NOT ZEM_UPDATE_PUBLIC_KEY)
  set(ZEM_UPDATE_PUBLIC_KEY "${demo_update_key}" CACHE STRING "Ed25519 public key for update installers (hex)")
endif()
string(TOLOWER "${ZEM_UPDATE_PUBLIC_KEY}" update_key_lower)
if(update_key_lower STREQUAL demo_update_key)
  set(ZEM_UPDATE_KEY_IS_DEMO ON CACHE INTERNAL "")
else()
  set(ZEM_UPDATE_KEY_IS_DEMO OFF CACHE INTERNAL "")
endif()

# P-256 public key (the uncompressed point, 130 hex digits) that the version file's detached
# signature is checked against, in both builds.
set(version_key ${ZEM_DEMO_KEY_DIR}/version_p256.pem)
if(NOT ZEM_VERSION_FILE_PUBLIC_KEY)
  zem_demo_key(${version_key} -algorithm EC -pkeyopt ec_paramgen_curve:P-256)
endif()
set(demo_version_key "")
if(EXISTS ${version_key})
  zem_public_key_hex(${version_key} ${ZEM_DEMO_KEY_DIR}/version_p256.pub.der 130 demo_version_key)
endif()
if(NOT ZEM_VERSION_FILE_PUBLIC_KEY)
  set(ZEM_VERSION_FILE_PUBLIC_KEY "${demo_version_key}" CACHE STRING
      "P-256 public key of the version file signature (uncompressed point, hex)")
endif()
string(TOLOWER "${ZEM_VERSION_FILE_PUBLIC_KEY}" version_key_lower)
if(version_key_lower STREQUAL demo_version_key)
  set(ZEM_VERSION_FILE_KEY_IS_DEMO ON CACHE INTERNAL "")
else()
  set(ZEM_VERSION_FILE_KEY_IS_DEMO OFF CACHE INTERNAL "")
endif()
set(ZEM_DEMO_VERSION_KEY ${version_key})

# Windows: the code-signing certificate and key that sign Zemrath.exe, its installer and the
# uninstaller, and the pin: the SHA-256 (hex) of every certificate whose Authenticode
# signature the launcher accepts on an installer, as a list (the current certificate and,
# ahead of a renewal, the next one). The pin follows the signing certificate unless it is set
# by hand.
if(ZEM_WINDOWS)
  include(${CMAKE_CURRENT_LIST_DIR}/../tools/demo-platform/demo_authenticode.cmake)
  set(demo_cert ${ZEM_DEMO_KEY_DIR}/authenticode.pem)
  set(ZEM_CODESIGN_CERT "${demo_cert}" CACHE FILEPATH
      "Code-signing certificate (PEM) for Zemrath.exe and its installer")
  set(ZEM_CODESIGN_KEY "${ZEM_DEMO_KEY_DIR}/authenticode.key" CACHE FILEPATH
      "Private key (PEM) of the code-signing certificate")
  get_filename_component(codesign_cert "${ZEM_CODESIGN_CERT}" ABSOLUTE)
  if(codesign_cert STREQUAL demo_cert)
    zem_demo_certificate_files("${ZEM_INSTALLER_PUBLISHER}" ${ZEM_DEMO_KEY_DIR}/authenticode)
  elseif(NOT EXISTS "${codesign_cert}")
    message(FATAL_ERROR "ZEM_CODESIGN_CERT: no certificate at ${ZEM_CODESIGN_CERT}")
  endif()
  zem_certificate_sha256(${codesign_cert} codesign_sha256)
  set(demo_cert_sha256 "")
  if(EXISTS ${demo_cert})
    zem_certificate_sha256(${demo_cert} demo_cert_sha256)
  endif()
  zem_derived_cache(ZEM_INSTALLER_CERT_SHA256 "${codesign_sha256}"
                    "SHA-256 of each certificate that may sign update installers (Windows; a list)")
  string(TOLOWER "${ZEM_INSTALLER_CERT_SHA256}" pins)
  string(REPLACE "," ";" pins "${pins}")
  set(ZEM_INSTALLER_CERT_PINS "")
  foreach(pin IN LISTS pins)
    string(STRIP "${pin}" pin)
    if(NOT pin MATCHES "^[0-9a-f]+$")
      message(FATAL_ERROR "ZEM_INSTALLER_CERT_SHA256: '${pin}' is not a SHA-256 in hex")
    endif()
    string(LENGTH "${pin}" pin_length)
    if(NOT pin_length EQUAL 64)
      message(FATAL_ERROR "ZEM_INSTALLER_CERT_SHA256: '${pin}' is not a SHA-256 in hex")
    endif()
    list(APPEND ZEM_INSTALLER_CERT_PINS "${pin}")
  endforeach()
  if(NOT codesign_sha256 IN_LIST ZEM_INSTALLER_CERT_PINS)
    message(FATAL_ERROR "ZEM_INSTALLER_CERT_SHA256 does not name the certificate in ZEM_CODESIGN_CERT "
                        "(${codesign_sha256}): the launcher would refuse the installers this build signs")
  endif()
  # The build config carries the list comma-separated.
  string(REPLACE ";" "," ZEM_INSTALLER_CERT_SHA256_LIST "${ZEM_INSTALLER_CERT_PINS}")
  set(codesign_is_demo OFF)
  if(codesign_sha256 STREQUAL demo_cert_sha256)
    set(codesign_is_demo ON)
  endif()
  if(codesign_is_demo)
    if(NOT ZEM_VERSION_FILE_KEY_IS_DEMO)
      message(FATAL_ERROR "The publisher's ZEM_VERSION_FILE_PUBLIC_KEY is combined with the build tree's demo "
                          "code-signing certificate: set ZEM_CODESIGN_CERT and ZEM_CODESIGN_KEY to the "
                          "publisher's certificate and key as well (installer/README.md)")
    endif()
    list(LENGTH ZEM_INSTALLER_CERT_PINS pin_count)
    if(NOT pin_count EQUAL 1)
      message(FATAL_ERROR "ZEM_INSTALLER_CERT_SHA256 names certificates besides the build tree's demo certificate "
                          "that signs this build: set ZEM_CODESIGN_CERT and ZEM_CODESIGN_KEY to the "
                          "publisher's certificate and key (installer/README.md)")
    endif()
  else()
    if(ZEM_VERSION_FILE_KEY_IS_DEMO)
      message(FATAL_ERROR "The publisher's code-signing certificate (ZEM_CODESIGN_CERT) is combined with the "
                          "build tree's demo version-file key: set ZEM_VERSION_FILE_PUBLIC_KEY to the "
                          "publisher's P-256 key (installer/README.md)")
    endif()
    if(demo_cert_sha256 AND demo_cert_sha256 IN_LIST ZEM_INSTALLER_CERT_PINS)
      message(FATAL_ERROR "ZEM_INSTALLER_CERT_SHA256 pins the build tree's demo certificate while ZEM_CODESIGN_CERT "
                          "is the publisher's: anyone holding ${ZEM_DEMO_KEY_DIR} could sign updates. Pin only "
                          "the publisher's certificates (installer/README.md)")
    endif()
  endif()
else()
  set(ZEM_INSTALLER_CERT_SHA256_LIST "")
  # Linux: the installer's Ed25519 key and the version-file key are both demo or both the
  # publisher's.
  if(ZEM_UPDATE_KEY_IS_DEMO AND NOT ZEM_VERSION_FILE_KEY_IS_DEMO)
    message(FATAL_ERROR "The publisher's ZEM_VERSION_FILE_PUBLIC_KEY is combined with the build tree's demo "
                        "installer key: set ZEM_UPDATE_PUBLIC_KEY to the publisher's Ed25519 key as well "
                        "(installer/README.md)")
  endif()
  if(NOT ZEM_UPDATE_KEY_IS_DEMO AND ZEM_VERSION_FILE_KEY_IS_DEMO)
    message(FATAL_ERROR "The publisher's ZEM_UPDATE_PUBLIC_KEY is combined with the build tree's demo version-file "
                        "key: set ZEM_VERSION_FILE_PUBLIC_KEY to the publisher's P-256 key as well "
                        "(installer/README.md)")
  endif()
endif()

# The day this build was configured, as seconds since 1970 (UTC midnight): a clock that reads
# earlier is wrong, and nothing that depends on the time (a version file's expiry) is believed
# with it.
string(TIMESTAMP zem_configure_seconds "%s" UTC)
math(EXPR ZEM_BUILD_DAY_UTC "${zem_configure_seconds} / 86400 * 86400")

option(ZEM_BUILD_TESTS "Build the test suites" ON)
option(ZEM_BUILD_BENCH "Build the benchmarks" ON)
option(ZEM_BUILD_FUZZ "Build the libFuzzer harnesses (clang only)" OFF)
