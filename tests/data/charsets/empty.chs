VexilCharsetFile_V1.0
[START]
[END]
