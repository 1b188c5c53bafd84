# Throwaway Authenticode material for the Windows demo installer and the update tests: a
# self-signed code-signing certificate made in the build tree (never in the sources), and
# signing with osslsigncode.

# zem_demo_certificate(TARGET COMMON_NAME PREFIX): PREFIX.pem (certificate) and PREFIX.key,
# made once when the build tree is configured (as the demo update key is), so that parallel
# builds never make them twice; TARGET is there for the targets that want to depend on them.
function(zem_demo_certificate target common_name prefix)
  zem_demo_certificate_files("${common_name}" ${prefix})
  add_custom_target(${target})
endfunction()

# zem_demo_certificate_files(COMMON_NAME PREFIX): the certificate and key files alone.
function(zem_demo_certificate_files common_name prefix)
  get_filename_component(folder ${prefix} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  if(NOT EXISTS ${prefix}.pem OR NOT EXISTS ${prefix}.key)
    execute_process(
      COMMAND openssl req -x509 -newkey rsa:2048 -nodes -days 3650 -subj "/CN=${common_name}"
              -addext "extendedKeyUsage=codeSigning" -addext "keyUsage=digitalSignature"
              -keyout ${prefix}.key -out ${prefix}.pem
      RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "openssl could not make the demo code-signing certificate ${prefix}.pem")
    endif()
  endif()
endfunction()

# zem_demo_tsa_certificate(PREFIX): PREFIX.pem and PREFIX.key, a self-signed certificate for
# the demo platform's time-stamp authority (--tsa), made once at configure time.
function(zem_demo_tsa_certificate prefix)
  if(NOT EXISTS ${prefix}.pem OR NOT EXISTS ${prefix}.key)
    execute_process(
      COMMAND openssl req -x509 -newkey rsa:2048 -nodes -days 3650 -subj "/CN=Zemrath Demo Time Stamps"
              -addext "extendedKeyUsage=critical,timeStamping" -addext "keyUsage=critical,digitalSignature"
              -keyout ${prefix}.key -out ${prefix}.pem
      RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "openssl could not make the demo time-stamp certificate ${prefix}.pem")
    endif()
  endif()
endfunction()

# zem_certificate_sha256(PEM OUT_VAR): the SHA-256 of the certificate's DER encoding, as 64
# lower-case hex digits.
function(zem_certificate_sha256 pem out_var)
  execute_process(COMMAND openssl x509 -in ${pem} -noout -fingerprint -sha256
                  OUTPUT_VARIABLE fingerprint RESULT_VARIABLE result ERROR_QUIET)
  string(REGEX REPLACE ".*=" "" fingerprint "${fingerprint}")
  string(REPLACE ":" "" fingerprint "${fingerprint}")
  string(STRIP "${fingerprint}" fingerprint)
  string(TOLOWER "${fingerprint}" fingerprint)
  string(LENGTH "${fingerprint}" length)
  if(NOT result EQUAL 0 OR NOT length EQUAL 64)
    message(FATAL_ERROR "openssl could not read the SHA-256 of ${pem}")
  endif()
  set(${out_var} "${fingerprint}" PARENT_SCOPE)
endfunction()

# zem_demo_sign(PROGRAM_TARGET PREFIX OUTPUT): OUTPUT is the program signed with PREFIX's
# certificate and key.
function(zem_demo_sign program prefix output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${output}
    COMMAND osslsigncode sign -certs ${prefix}.pem -key ${prefix}.key -n "Zemrath demo installer"
            -in $<TARGET_FILE:${program}> -out ${output}
    DEPENDS ${program} ${prefix}.pem ${prefix}.key
    COMMENT "Signing ${output}" VERBATIM)
endfunction()
