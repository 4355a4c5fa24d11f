<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>ZoneModel</name>
    <message>
        <source>Visible</source>
        <translation>可见</translation>
    </message>
</context>
</TS>
