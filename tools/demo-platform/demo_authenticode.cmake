# Throwaway Authenticode material for the Windows demo installer and the update tests: a
# self-signed code-signing certificate made in the build tree (never in the sources), and
# signing with osslsigncode.

# zem_demo_certificate(TARGET COMMON_NAME PREFIX): PREFIX.pem (certificate) and PREFIX.key.
function(zem_demo_certificate target common_name prefix)
  add_custom_command(OUTPUT ${prefix}.pem ${prefix}.key
    COMMAND openssl req -x509 -newkey rsa:2048 -nodes -days 3650 -subj "/CN=${common_name}"
            -addext "extendedKeyUsage=codeSigning" -addext "keyUsage=digitalSignature"
            -keyout ${prefix}.key -out ${prefix}.pem
    COMMENT "Demo code-signing certificate for ${common_name}" VERBATIM)
  add_custom_target(${target} DEPENDS ${prefix}.pem ${prefix}.key)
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
