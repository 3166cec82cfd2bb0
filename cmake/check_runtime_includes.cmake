# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that the runtime stands on its own: every file under DIR (src/runtime) includes
# only the runtime's own headers ("runtime/...") and the standard library, so no game
# header and no SDL reach it by a path the compiler would still find ("../", <SDL2/...>).
#
#   cmake -DDIR=src/runtime -P cmake/check_runtime_includes.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT DIR)
  message(FATAL_ERROR "check_runtime_includes: give -DDIR=<the runtime's folder>")
endif()
get_filename_component(DIR "${DIR}" ABSOLUTE)
get_filename_component(top "${DIR}/.." ABSOLUTE)

# The C++ standard library's headers, the C library's under their C++ names, and the
# POSIX headers that reading and saving the player's files safely needs.
set(allowed
    algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv chrono
    cinttypes climits clocale cmath codecvt compare complex concepts condition_variable coroutine
    csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype deque
    exception execution expected filesystem format forward_list fstream functional future
    initializer_list iomanip ios iosfwd iostream istream iterator latch limits list locale map
    memory memory_resource mutex new numbers numeric optional ostream queue random ranges ratio
    regex scoped_allocator semaphore set shared_mutex source_location span sstream stack
    stdexcept stop_token streambuf string string_view syncstream system_error thread tuple
    type_traits typeindex typeinfo unordered_map unordered_set utility valarray variant vector
    version
    unistd.h fcntl.h dirent.h pwd.h sys/stat.h sys/types.h errno.h)

file(GLOB_RECURSE files "${DIR}/*.h" "${DIR}/*.cpp")
if(NOT files)
  message(FATAL_ERROR "check_runtime_includes: no sources under ${DIR}")
endif()
set(faults "")
foreach(file ${files})
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
  file(RELATIVE_PATH name ${top} ${file})
  foreach(line ${lines})
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]*)\"")
      set(header ${CMAKE_MATCH_1})
      if(NOT header MATCHES "^runtime/[^/.][^/]*$")
        list(APPEND faults "${name}: #include \"${header}\" is not one of the runtime's own headers")
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]*)>")
      set(header ${CMAKE_MATCH_1})
      if(NOT header IN_LIST allowed)
        list(APPEND faults "${name}: #include <${header}> is not the standard library")
      endif()
    else()
      list(APPEND faults "${name}: cannot read the include in: ${line}")
    endif()
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "The runtime includes what lies outside it:\n${text}")
endif()
list(LENGTH files n)
message(STATUS "The runtime's ${n} files include only the runtime and the standard library")
