# Warnings as errors on our own targets only; system headers stay as they are.
function(moss_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()
