# Sourced by the build scripts: puts the machine's CUDA toolkit on PATH when
# it sits in its usual place without being on PATH. Installs nothing.
if ! command -v nvcc >/dev/null 2>&1 && [ -x /usr/local/cuda/bin/nvcc ]; then
  export PATH="/usr/local/cuda/bin:$PATH"
fi
