# Warnings as errors on our own targets only; system headers stay as they are.
function(moss_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  if(MOSS_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # Sanitizer instrumentation makes g++ 12 report uninitialised reads inside libstdc++'s own
    # headers (std::regex, std::function); keep them as warnings in those builds only.
    target_compile_options(${target} PRIVATE -Wno-error=maybe-uninitialized)
  endif()
endfunction()
