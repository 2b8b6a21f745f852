# Included right after enable_language(CUDA): the device code is C++20 like
# the rest of the project, and CMake releases before 3.26 do not know nvcc's
# switch for it (nvcc has it from 12.0 on, with GCC and with Visual Studio).
if(NOT DEFINED CMAKE_CUDA20_STANDARD_COMPILE_OPTION AND
   CMAKE_CUDA_COMPILER_VERSION VERSION_GREATER_EQUAL 12.0)
  set(CMAKE_CUDA20_STANDARD_COMPILE_OPTION "-std=c++20")
  set(CMAKE_CUDA20_EXTENSION_COMPILE_OPTION "-std=c++20")
endif()
