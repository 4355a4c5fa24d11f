<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>PopUpWidget</name>
    <message>
        <source>Language selection</source>
        <translation>语言选择</translation>
    </message>
</context>
</TS>
